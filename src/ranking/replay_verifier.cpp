// Running the game's verification of one replay and reading its reply.
#include "ranking/replay_verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/user_folder.h"

extern char** environ;

namespace nova::ranking {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_REPLY = 64 * 1024;  // the reply is one line; more is not kept

// A folder that is removed with what it holds when it goes.
struct ScratchFolder {
  fs::path path;
  explicit ScratchFolder(const std::string& parent) {
    const fs::path base = parent.empty() ? fs::temp_directory_path() : fs::path(parent);
    std::string pattern = (base / "nova-verify-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

struct ChildRun {
  bool started = false;
  bool timed_out = false;
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string output;
};

// Whether the child has ended, without reaping it.
bool has_exited(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Starts argv[0] in a process group of its own with stdout and stderr on a pipe, and reads what
// it writes until it ends or the time runs out.
ChildRun run_child(const std::vector<std::string>& args, int seconds) {
  ChildRun run;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // The service blocks its stop signals and may ignore SIGPIPE; the game starts as from a shell.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int sig : {SIGPIPE, SIGINT, SIGTERM}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipe_fds[1]);
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    return run;
  }
  run.started = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto left_ms = [&] {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
  };
  char buffer[4096];
  bool pipe_open = true, exited = false;
  for (;;) {
    exited = exited || has_exited(pid);
    if (!exited && left_ms() == 0) {
      run.timed_out = true;
      break;
    }
    if (!pipe_open) {
      if (exited) break;
      ::usleep(10000);  // it closed its output but runs on
      continue;
    }
    pollfd p{pipe_fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, exited ? 0 : std::min(left_ms(), 50));
    if (ready == 0 && exited) break;  // it ended, and nothing more is waiting
    if (ready <= 0) continue;
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0 && run.output.size() < MAX_REPLY) {
      run.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n > 0 && exited) {
      break;  // something it left behind writes on: enough has been read
    } else if (n == 0 || (n < 0 && errno != EINTR)) {
      pipe_open = false;
    }
  }
  ::close(pipe_fds[0]);
  // The whole group goes: at the time limit all of it, else whatever the child left running.
  // The child is reaped only after this, so its id still names the group.
  ::kill(-pid, SIGKILL);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  if (run.timed_out) return run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

}  // namespace

Verification read_verify_reply(int exit_status, const std::string& output) {
  Verification v;
  if (exit_status == 2) {
    v.outcome = Verification::DAMAGED;
    return v;
  }
  const std::size_t at = output.find("verified score=");
  if ((exit_status != 0 && exit_status != 1) || at == std::string::npos) {
    v.detail = "unexpected reply (status " + std::to_string(exit_status) + ")";
    return v;
  }
  const std::size_t begin = output.rfind('\n', at) == std::string::npos ? 0 : output.rfind('\n', at) + 1;
  std::istringstream line(output.substr(begin, output.find('\n', at) - begin));
  std::string word, result;
  line >> result;
  bool game_over = false, have_score = false;
  while (line >> word) {
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    char* end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    const bool numeric = !value.empty() && *end == '\0';
    if (key == "score" && numeric && number >= INT32_MIN && number <= INT32_MAX) {
      v.score = static_cast<std::int32_t>(number);
      have_score = true;
    }
    if (key == "frames" && numeric) v.frames = static_cast<long>(number);
    if (key == "game_over") game_over = value == "1";
    if (key == "log_ran_out") v.log_ran_out = value == "1";
    if (key == "hash") v.hash = value;
  }
  const bool verified = exit_status == 0 && result == "verified" && game_over && !v.log_ran_out;
  if (!have_score || verified != (exit_status == 0)) {
    v.detail = "unexpected reply line";
    return v;
  }
  v.outcome = verified ? Verification::VERIFIED : Verification::UNVERIFIED;
  return v;
}

Verification verify_replay(const VerifierSettings& settings, const std::vector<std::uint8_t>& replay) {
  Verification failed;
  ScratchFolder folder(settings.scratch_dir);
  if (folder.path.empty()) {
    failed.detail = "no scratch folder";
    return failed;
  }
  // The game reads its pictures and sounds from its own folder (an installed game: from the
  // data folder installed beside it); it writes nothing here.
  fs::path game_folder = fs::path(settings.game).parent_path();
  if (!fs::is_directory(game_folder / "graph")) {
    const std::string installed = platform::installed_data_folder(fs::absolute(game_folder).string());
    if (!installed.empty()) game_folder = installed;
  }
  for (const char* sub : {"graph", "SOUND"}) {
    std::error_code ignored;
    if (fs::is_directory(game_folder / sub))
      fs::create_directory_symlink(fs::absolute(game_folder / sub, ignored), folder.path / sub, ignored);
  }
  {
    std::ofstream out(folder.path / "r.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(replay.data()), static_cast<std::streamsize>(replay.size()));
    if (!out.flush()) {
      failed.detail = "cannot write the replay";
      return failed;
    }
  }
  const ChildRun run =
      run_child({settings.game, "--data", folder.path.string(), "--verify", "r.dat"}, settings.time_limit_seconds);
  if (!run.started) {
    failed.detail = "cannot start " + settings.game;
    return failed;
  }
  if (run.timed_out) {
    failed.detail = "no answer within " + std::to_string(settings.time_limit_seconds) + " s";
    return failed;
  }
  return read_verify_reply(run.status, run.output);
}

}  // namespace nova::ranking
