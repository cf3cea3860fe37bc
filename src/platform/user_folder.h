// Where an installed game reads its data and keeps what it writes: the read-only data folder
// beside the programs and the per-user folder under $XDG_DATA_HOME. No SDL here: the launcher
// compiles this file in as well.
#pragma once
#include <string>

namespace nova::platform {

// The folder of the running program (from /proc/self/exe, so a symbolic link to it does not
// count); empty when it cannot be told.
std::string program_folder();

// The installed data folder that belongs to programs in program_folder (the install's
// relative path from the programs to the data), when it holds the pictures (graph/); else "".
std::string installed_data_folder(const std::string& program_folder);

// The per-user folder of an installed game: $XDG_DATA_HOME/nova, or $HOME/.local/share/nova when
// XDG_DATA_HOME is unset, empty or relative. Missing folders on the way are created with mode
// 0700. Returns "" with why in message when there is none to use (HOME unset, a file in the
// way, no permission to create or to write in it); nothing that exists is ever changed.
std::string user_data_folder(std::string& message);

}  // namespace nova::platform
