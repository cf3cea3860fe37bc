# Shared build settings: one INTERFACE target with the warnings and floating-point rules,
# and one helper per kind of target so every folder is declared the same way.

add_library(nova_options INTERFACE)
target_compile_options(nova_options INTERFACE
  -Wall -Wextra
  # Replays depend on bit-exact arithmetic: no fused multiply-add, no fast-math.
  -ffp-contract=off -fno-fast-math
  # GCC 12's basic-block vectorizer at -O3 drops the rounding of a double result to float when
  # the float goes straight on into double steps (the boss arm's corners came out 1-2 ulp off),
  # so that vectorizer stays off; loop vectorization keeps every rounding.
  $<$<CXX_COMPILER_ID:GNU>:-fno-tree-slp-vectorize>)
if(NOVA_WERROR)
  target_compile_options(nova_options INTERFACE -Werror)
endif()
# GCC 12 at -O3 reports overlapping copies inside libstdc++'s own operator+ of a literal and a
# temporary std::string (14 places, none of which can overlap); at -O2 it does not. Only there
# is -Wrestrict off, so a Release build with -Werror still stops on every other warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(nova_options INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(NOVA_SANITIZE)
  target_compile_options(nova_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(nova_options INTERFACE -fsanitize=address,undefined)
  # With this instrumentation GCC 12 takes std::regex's own std::function members for maybe
  # uninitialized (inside libstdc++, in every test that uses std::regex); the other builds keep
  # the warning an error, this one only shows it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(nova_options INTERFACE -Wno-error=maybe-uninitialized)
  endif()
endif()
if(NOVA_TSAN)
  # One process holds one sanitizer run-time: ThreadSanitizer and AddressSanitizer exclude each other.
  if(NOVA_SANITIZE)
    message(FATAL_ERROR "NOVA_TSAN and NOVA_SANITIZE cannot be combined; use one build tree for each")
  endif()
  target_compile_options(nova_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(nova_options INTERFACE -fsanitize=thread)
endif()
target_include_directories(nova_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# nova_library(NAME DIR... [DEPS ...] [PRIVATE_DEPS ...] [EXCLUDE file...]): a static library of
# every .cpp in the folders given.
function(nova_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(ex IN LISTS ARG_EXCLUDE)
      list(REMOVE_ITEM dir_sources ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${ex})
    endforeach()
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC nova_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# nova_test(NAME DIR... [DEPS ...]): one GoogleTest program of every .cpp in the folders given,
# registered with CTest.
function(nova_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE nova_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Shared helpers of every test program: "support/world.h", "support/temp_folder.h", ...
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    NOVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" NOVA_BINARY_DIR="${PROJECT_BINARY_DIR}"
    NOVA_DATA_DIR="${NOVA_DATA_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
target_compile_definitions(nova_options INTERFACE NOVA_VERSION="${PROJECT_VERSION}")
