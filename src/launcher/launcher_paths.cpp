// The launcher folder's fixed layout and file URIs of its pages.
#include "launcher/launcher_paths.h"
#include "platform/user_folder.h"

namespace nova::launcher {

LauncherPaths::LauncherPaths(const std::string& launcher_folder)
    : folder(launcher_folder),
      data(folder + "/data"),
      work(data),
      settings(folder),
      graph(data + "/graph"),
      game(data + "/nova"),
      manual(data + "/manual/manual.html"),
      ranking_view(data + "/manual/go30.html"),
      score_file(data + "/gamedata.dat"),
      replay_file(data + "/rd2.dat"),
      page(folder + "/add.html"),
      pictures(data + "/launcher") {}

LauncherPaths installed_launcher_paths(const std::string& program_folder, const std::string& data_folder,
                                       const std::string& user_folder) {
  LauncherPaths p(program_folder);
  p.data = data_folder;
  p.work = user_folder;
  p.settings = user_folder;
  p.graph = data_folder + "/graph";
  p.game = program_folder + "/nova";
  p.manual = data_folder + "/manual/manual.html";
  p.ranking_view = data_folder + "/manual/go30.html";
  p.score_file = user_folder + "/gamedata.dat";
  p.replay_file = user_folder + "/rd2.dat";
  p.page = user_folder + "/add.html";
  p.pictures = data_folder + "/launcher";
  return p;
}

std::string running_program_folder() { return platform::program_folder(); }

std::string file_uri(const std::string& path) {
  static const char digits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // Bytes must be unsigned for the table lookup: 0xE3 gives indexes 14 and 3, hence "%E3", while a
  // negative char would index outside it.
  for (unsigned char c : path) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 15];
    }
  }
  return uri;
}

}  // namespace nova::launcher
