// Running a copy of NOVAexec in a test's launcher folder with scripted presses, collecting its
// log and exit status; a launcher that hangs is killed.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "launcher_folder.h"

namespace nova::launcher::test {

struct LauncherRun {
  int status = -1;     // exit status; -1 when killed or not started
  std::string log;     // the --log lines
  std::string output;  // what it printed
};

// The launcher finds its folder from its own executable, so each test runs a copy.
inline void install_launcher(const LauncherFolder& folder) {
  fs::copy_file(NOVA_LAUNCHER_BINARY, folder.root() / "NOVAexec", fs::copy_options::overwrite_existing);
  for (const char* sub : {"manual", "launcher"})
    fs::copy(fs::path(NOVA_DATA_DIR) / sub, fs::path(folder.paths().data) / sub, fs::copy_options::recursive);
}

inline LauncherRun run_launcher(const LauncherFolder& folder, const std::vector<std::string>& args,
                                int timeout_seconds = 120) {
  const fs::path log = folder.root() / "launcher.log", out = folder.root() / "launcher.out";
  std::vector<std::string> argv_text = {(folder.root() / "NOVAexec").string(), "--log", log.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  LauncherRun run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(out.c_str(), "w", stdout) || ::dup2(::fileno(stdout), 2) < 0) ::_exit(126);
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the launcher did not end within " << timeout_seconds << " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.log = nova::test::read_bytes(log);
  run.output = nova::test::read_bytes(out);
  return run;
}

inline std::vector<std::string> presses(std::initializer_list<const char*> steps) {
  std::vector<std::string> args;
  for (const char* s : steps) {
    args.push_back("--press");
    args.push_back(s);
  }
  return args;
}

}  // namespace nova::launcher::test
