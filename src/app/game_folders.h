// Which folders a run of nova reads and writes: portable (the working folder, as the launcher
// folder's data/ or a build tree has it) or installed (the data beside the programs, read-only,
// and the per-user folder for everything the game writes).
#pragma once
#include "app/app.h"

namespace nova {

// Called once the working folder is the one --data named (if any). For an installed game
// started without --data from a folder that holds no data, the pictures and sounds are read
// from the installed data folder and the working folder becomes the per-user folder; the files
// the command line names keep counting from the folder the game was started in. Returns 0 to
// go on, else the exit status after a line on standard error.
int settle_game_folders(Options& options);

}  // namespace nova
