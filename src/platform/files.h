// Game file names ("graph\x.gfx", "SOUND\shot.wav") to paths of this file system.
#pragma once
#include <string>

namespace nova::platform {

// Backslashes become slashes; where the exact name does not exist, each component is matched
// without regard to case. Returns the name as given (with slashes) when nothing matches.
std::string resolve_game_path(const std::string& name);

// The folder that relative game names count from (pictures and sounds of an installed game,
// read-only); "" (the default) is the working folder.
void set_resource_folder(const std::string& folder);

}  // namespace nova::platform
