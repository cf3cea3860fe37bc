// A stand-in for the game in a launcher folder: a script that records its working folder and
// its number of arguments in data/ran.txt, and how long to wait for it.
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace nova::launcher::test {

inline void install_stand_in_game(const std::filesystem::path& game) {
  nova::test::write_bytes(game,
                          "#!/bin/sh\npwd -P > ran.txt.part\necho \"$#\" >> ran.txt.part\nmv ran.txt.part ran.txt\n");
  ::chmod(game.c_str(), 0755);
}

// What the stand-in wrote, once it has run (empty after ten seconds without it).
inline std::string stand_in_record(const std::filesystem::path& data) {
  const std::filesystem::path ran = data / "ran.txt";
  for (int i = 0; i < 1000 && !std::filesystem::exists(ran); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  return nova::test::read_bytes(ran);
}

}  // namespace nova::launcher::test
