// Running the game binary from the integration tests: in a folder of its own, with or without a
// shell, collecting its exit status and what it printed.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace nova::test {

struct GameRun {
  int status = -1;  // the exit status; -1 when the game could not be started or was killed
  std::string out;  // stdout and stderr
};

// The temporary folder of `name` for this process (not made here): ctest runs the tests of one
// file side by side, each in a process of its own, so they never share files.
inline std::filesystem::path process_folder(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

// Links the generated pictures and sounds into dir when they exist and dir has none of its own:
// the game does not start without its pictures.
inline void link_game_data(const std::filesystem::path& dir) {
  for (const char* sub : {"graph", "SOUND"}) {
    const std::filesystem::path data = std::filesystem::path(NOVA_DATA_DIR) / sub;
    std::error_code ignored;
    if (std::filesystem::exists(data) && !std::filesystem::exists(std::filesystem::symlink_status(dir / sub)))
      std::filesystem::create_directory_symlink(data, dir / sub, ignored);
  }
}

// Runs `env 'game' args` through the shell in dir (with the game's data linked in); stderr joins stdout. args is shell
// text: the tests write it themselves and may use quoting and redirection.
inline GameRun run_game_shell(const std::filesystem::path& dir, const std::string& args, const std::string& env = "") {
  std::filesystem::create_directories(dir);
  link_game_data(dir);
  const std::string cmd = "cd '" + dir.string() + "' && " + env + " '" NOVA_GAME_BINARY "' " + args + " 2>&1";
  GameRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A temporary folder for one run, with the generated pictures and sounds linked in when they
// exist.
class GameFolder : public TempFolder {
 public:
  explicit GameFolder(const std::string& prefix) : TempFolder(prefix) {
    if (made()) link_game_data(path());
  }
};

// Runs the game in dir with the arguments as they stand, without a shell, its stdout dropped;
// returns its exit status (-1 when it did not exit normally).
inline int run_game(const std::filesystem::path& dir, std::vector<std::string> args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(NOVA_GAME_BINARY)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
    ::execv(NOVA_GAME_BINARY, argv.data());
    ::_exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int run_game(const TempFolder& folder, std::vector<std::string> args) {
  return run_game(folder.path(), std::move(args));
}

// Starts argv (argv[0] looked up on PATH) in dir without waiting for it, with the environment
// settings given ("NAME=value"); its stdout and stderr go to log.
inline pid_t start_process(const std::filesystem::path& dir, std::vector<std::string> argv,
                           const std::filesystem::path& log, const std::vector<std::string>& env = {}) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (!std::freopen(log.c_str(), "a", stdout) || !std::freopen(log.c_str(), "a", stderr)) ::_exit(126);
    for (const std::string& setting : env) {
      const std::size_t eq = setting.find('=');
      ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

// The exit status once the process ends within the time given; -1 when a signal ended it, -2
// when it was still running (it is then killed).
inline int wait_for_exit(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A process started for a test: whatever becomes of the test, it does not outlive it.
class RunningProcess {
 public:
  explicit RunningProcess(pid_t pid) : pid_(pid) {}
  ~RunningProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int number) const { ::kill(pid_, number); }
  // wait_for_exit, after which the process is gone.
  int wait(std::chrono::milliseconds limit) {
    const int status = wait_for_exit(pid_, limit);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

inline std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_text(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// A scripted game in this process's folder `name`: played with a key script and a state dump
// after each frame asked for, the dumps read back by frame.
class ScriptedGame {
 public:
  explicit ScriptedGame(const std::string& name) : dir_(process_folder(name)) {}

  // Plays `frames` frames with seed 12345 unless `options` says otherwise.
  bool play(const std::string& keys, int frames, const std::vector<int>& dumps,
            const std::string& options = "--seed 12345") const {
    std::filesystem::create_directories(dir_);
    write_text(dir_ / "keys.txt", keys);
    std::string args = "--headless --play " + options + " --inputs keys.txt --frames " + std::to_string(frames);
    for (int f : dumps) {
      std::filesystem::remove(dir_ / dump_name(f));
      args += " --state " + std::to_string(f) + ":" + dump_name(f);
    }
    return run_game_shell(dir_, args).status == 0;
  }
  std::string dump(int frame) const { return read_text(dir_ / dump_name(frame)); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  static std::string dump_name(int frame) { return "s" + std::to_string(frame) + ".json"; }
  std::filesystem::path dir_;
};

}  // namespace nova::test
