// Where the launcher finds everything: its own folder, the game and data below it, and the
// file URIs the embedded view loads.
#pragma once
#include <string>

namespace nova::launcher {

// Every path is the launcher folder with a fixed tail; the folder itself may hold any bytes
// (spaces, '#', non-ASCII names).
struct LauncherPaths {
  explicit LauncherPaths(const std::string& launcher_folder);

  std::string folder;        // the folder that holds NOVAexec
  std::string data;          // folder/data: the game's data (pictures, sounds, pages)
  std::string work;          // the game's working folder, where it writes: folder/data
  std::string settings;      // the folder of NOVAexec.conf: folder
  std::string graph;         // folder/data/graph
  std::string game;          // folder/data/nova
  std::string manual;        // folder/data/manual/manual.html
  std::string ranking_view;  // folder/data/manual/go30.html
  std::string score_file;    // folder/data/gamedata.dat
  std::string replay_file;   // folder/data/rd2.dat
  std::string page;          // folder/add.html
  std::string pictures;      // folder/data/launcher: the window's own pictures
};

// An installed launcher: the game beside it in program_folder, the read-only data folder, and
// the per-user folder that takes everything written (the game's files, add.html) and holds
// NOVAexec.conf.
LauncherPaths installed_launcher_paths(const std::string& program_folder, const std::string& data_folder,
                                       const std::string& user_folder);

// The folder of the running program (from /proc/self/exe, so a symbolic link to it does not
// count); empty when it cannot be told.
std::string running_program_folder();

// "file://" and the absolute path with every byte outside the unreserved set and '/'
// percent-encoded, so a '#', '?', '%', space or non-ASCII name reaches the view as a path.
std::string file_uri(const std::string& absolute_path);

}  // namespace nova::launcher
