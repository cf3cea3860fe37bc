// The game is started as an argument vector (no shell ever sees the folder's name) and left
// running on its own.
#include "launcher/start_game.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace nova::launcher {

std::string start_game(const LauncherPaths& paths) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, paths.work.c_str());
  // The game gets a clean signal state, not whatever the toolkit set up for the launcher.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string program = paths.game;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  // glibc reports a failed chdir or exec of the child here, not only a failed fork.
  const int err = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return err == 0 ? std::string() : std::string(std::strerror(err));
}

}  // namespace nova::launcher
