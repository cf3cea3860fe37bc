// Portable or installed: where the game reads its pictures and keeps its files.
#include "app/game_folders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/user_folder.h"

namespace nova {

namespace {

// Relative names of the command line count from the folder the game was started in.
void make_absolute(std::string& path) {
  if (path.empty() || path[0] == '/') return;
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  if (!full.empty()) path = full.string();
}

}  // namespace

int settle_game_folders(Options& o) {
  namespace fs = std::filesystem;
  // --data names a portable folder: it is read and written as it stands.
  if (!o.data_dir.empty()) return 0;
  const std::string data = platform::installed_data_folder(platform::program_folder());
  if (data.empty()) return 0;  // not an installed game
  std::error_code ignored;
  const bool here_is_installed = fs::equivalent(".", data, ignored);
  // A folder that holds the data is played portably, as the launcher folder's data/ is.
  if (!here_is_installed && fs::is_directory(platform::resolve_game_path("graph"), ignored)) return 0;
  platform::set_resource_folder(data);
  // Verifying writes nothing: it needs no folder of its own.
  if (!o.verify.empty()) return 0;
  std::string message;
  const std::string user = platform::user_data_folder(message);
  if (user.empty()) {
    std::fprintf(stderr, "nova: %s (or name a portable data folder with --data DIR)\n", message.c_str());
    return 1;
  }
  for (auto& entry : o.states) make_absolute(entry.second);
  for (auto& entry : o.screenshots) make_absolute(entry.second);
  for (auto& entry : o.draw_logs) make_absolute(entry.second);
  make_absolute(o.save_replay);
  make_absolute(o.hash_every);
  make_absolute(o.sound_log);
  make_absolute(o.demo);
  if (::chdir(user.c_str()) != 0) {
    std::fprintf(stderr, "nova: cannot change to the folder for the saves %s: %s\n", user.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace nova
