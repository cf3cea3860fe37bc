// The player's key settings: a small text file beside the data that moves the game controls
// to other keys.
#pragma once
#include <string>

namespace nova {

// In the game's working folder, like "gamedata.dat".
constexpr char KEY_SETTINGS_FILE[] = "keys.cfg";

// Reads the file into the keyboard's bindings (every control starts on its default key); a
// missing file is written with the defaults, a file that cannot be written is not required.
// Bad lines keep their control's default key and are reported in one line on standard error.
void load_key_settings(const char* path = KEY_SETTINGS_FILE);

// The rules of the file applied to its bytes: binds what each good line says and returns the
// one message about the bad ones ("" when there are none). file_name only names the file.
std::string apply_key_settings(const std::string& bytes, const char* file_name);

// What a new file holds: a few lines of explanation and every control on its default key.
std::string default_key_settings();

}  // namespace nova
