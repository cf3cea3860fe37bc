// Starting the game in its working folder (data/ of the launcher folder, or the per-user
// folder of an installed game), without a shell.
#pragma once
#include <string>

#include "launcher/launcher_paths.h"

namespace nova::launcher {

// Starts the game and returns at once; the empty string on success, else why it failed.
std::string start_game(const LauncherPaths& paths);

}  // namespace nova::launcher
