# Installation: the programs, the prepared data folder, the desktop files, icons and manual
# pages, laid out with GNUInstallDirs; and the Debian package built from it.
include(GNUInstallDirs)

set(NOVA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/nova CACHE STRING
    "Where the game's data folder is installed (below the prefix)")
set(NOVA_INSTALL_RANKINGDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where the ranking service is installed (below the prefix)")

# An installed game finds its data from its own place, so the tree can be moved or staged in a
# DESTDIR: the path from the programs' folder to the data folder, and from the ranking service
# to the game.
file(RELATIVE_PATH nova_installed_data ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${NOVA_INSTALL_DATADIR})
file(RELATIVE_PATH nova_installed_game ${CMAKE_INSTALL_PREFIX}/${NOVA_INSTALL_RANKINGDIR}
     ${CMAKE_INSTALL_FULL_BINDIR}/nova)
target_sources(nova_launcher_core PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/user_folder.cpp)
foreach(target nova_platform nova_launcher_core)
  target_compile_definitions(${target} PRIVATE NOVA_INSTALLED_DATA="${nova_installed_data}")
endforeach()
if(TARGET nova_ranking_core)
  target_sources(nova_ranking_core PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/user_folder.cpp)
  target_compile_definitions(nova_ranking_core PRIVATE NOVA_INSTALLED_DATA="${nova_installed_data}")
  target_compile_definitions(nova-ranking PRIVATE NOVA_INSTALLED_GAME="${nova_installed_game}")
endif()

# The icons, painted by the generator into build/dist/icons (never into the launcher folder).
set(NOVA_APP_ID net.lumbra.nova)
set(NOVA_ICON_DIR ${NOVA_DIST_DIR}/icons)
set(nova_icons_stamp ${CMAKE_BINARY_DIR}/tools/assets/nova_icons.stamp)
add_custom_command(OUTPUT ${nova_icons_stamp}
  COMMAND nova-assets --icons ${NOVA_ICON_DIR} ${NOVA_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${nova_icons_stamp}
  DEPENDS nova-assets
  COMMENT "Painting the icons into ${NOVA_ICON_DIR}"
  VERBATIM)
add_custom_target(nova_icons ALL DEPENDS ${nova_icons_stamp})

# The programs. The ranking service is a component of its own: a server, not part of the game.
install(TARGETS nova NOVAexec RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
if(TARGET nova-ranking)
  install(TARGETS nova-ranking RUNTIME DESTINATION ${NOVA_INSTALL_RANKINGDIR} COMPONENT ranking)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/nova-ranking.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT ranking)
endif()

# The data folder as the build prepared it: every .gfz already converted, so the installed game
# and launcher never write there. Only the generated folders go: a game played in the build
# tree leaves its score file, replays and key settings beside them, and those stay behind. The
# .gfz sources are left out, as nothing reads them once converted.
install(DIRECTORY ${NOVA_DATA_DIR}/graph ${NOVA_DATA_DIR}/SOUND ${NOVA_DATA_DIR}/launcher ${NOVA_DATA_DIR}/manual
  DESTINATION ${NOVA_INSTALL_DATADIR} COMPONENT game
  PATTERN "*.gfz" EXCLUDE PATTERN "temp.*" EXCLUDE PATTERN "*.tmp*" EXCLUDE)

install(DIRECTORY ${NOVA_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
# The menu entries name the programs by their installed path: a desktop session's PATH need not
# hold the folder (/usr/games is not on every one). The build writes them for the configured
# prefix (the checks read those); the install writes them again for the prefix it installs to.
set(NOVA_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
foreach(entry ${NOVA_APP_ID} ${NOVA_APP_ID}.window)
  configure_file(${PROJECT_SOURCE_DIR}/desktop/${entry}.desktop.in ${NOVA_DIST_DIR}/desktop/${entry}.desktop @ONLY)
  install(CODE "
    set(NOVA_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    if(NOT IS_ABSOLUTE \"\${NOVA_BINDIR}\")
      set(NOVA_BINDIR \"\${CMAKE_INSTALL_PREFIX}/\${NOVA_BINDIR}\")
    endif()
    configure_file(\"${PROJECT_SOURCE_DIR}/desktop/${entry}.desktop.in\"
                   \"${CMAKE_BINARY_DIR}/install-desktop/${entry}.desktop\" @ONLY)" COMPONENT game)
  install(FILES ${CMAKE_BINARY_DIR}/install-desktop/${entry}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT game)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${NOVA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/doc/nova.6 ${PROJECT_SOURCE_DIR}/doc/NOVAexec.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

add_test(NAME install_files COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check_install_files.sh ${NOVA_DIST_DIR}/desktop)
