// Running the verification of one replay in a child process and reading its reply.
#include "ranking/replay_verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

const char* const SCRATCH_PREFIX = "nova-verify-";

fs::path scratch_base(const std::string& parent) {
  std::error_code ignored;
  return parent.empty() ? fs::temp_directory_path(ignored) : fs::path(parent);
}

// A folder that is removed with what it holds when it goes. Its name holds the service's
// process id, so that a later start knows whose folder a leftover was.
struct ScratchFolder {
  fs::path path;
  explicit ScratchFolder(const std::string& parent) {
    std::string pattern = (scratch_base(parent) / (SCRATCH_PREFIX + std::to_string(::getpid()) + "-XXXXXX")).string();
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
  bool cancelled = false;
  int status = -1;  // exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it (SIGXCPU, SIGKILL at the CPU limit)
  std::string output;
};

// Whether the child has ended, without reaping it.
bool has_exited(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

struct Limits {
  int seconds;
  long memory_mb;
};

// Starts argv[0] in a process group of its own with stdout and stderr on a pipe, under the
// limits, and reads what it writes until it ends, the time runs out or *cancel is set.
ChildRun run_child(const std::vector<std::string>& args, const Limits& limits, const std::atomic<bool>* cancel) {
  ChildRun run;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run;
  // Everything the child needs is made before the fork: after it, only calls that are safe
  // between fork and exec.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const rlimit cpu{static_cast<rlim_t>(limits.seconds), static_cast<rlim_t>(limits.seconds) + 1};
  const rlim_t bytes = static_cast<rlim_t>(limits.memory_mb) * 1024 * 1024;
  const rlimit memory{bytes, bytes};
  const rlimit no_core{0, 0};
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    // It goes when the service goes, even by SIGKILL.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(null_fd, 0);
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    ::syscall(SYS_close_range, 3U, ~0U, 0U);
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (bytes > 0) ::setrlimit(RLIMIT_AS, &memory);
    ::setrlimit(RLIMIT_CORE, &no_core);
    // Below the service's own threads: a machine full of verifications still serves its pages.
    ::setpriority(PRIO_PROCESS, 0, 10);
    // The service blocks its stop signals and ignores SIGPIPE; the verifier starts as from a shell.
    for (const int sig : {SIGPIPE, SIGINT, SIGTERM}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv.data(), environ);
    ::_exit(127);
  }
  if (null_fd >= 0) ::close(null_fd);
  ::close(pipe_fds[1]);
  if (pid < 0) {
    ::close(pipe_fds[0]);
    return run;
  }
  ::setpgid(pid, pid);  // also here, so that the group exists whichever of the two runs first
  run.started = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  auto left_ms = [&] {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
  };
  char buffer[4096];
  bool pipe_open = true, exited = false;
  for (;;) {
    exited = exited || has_exited(pid);
    if (!exited && (left_ms() == 0 || (cancel && *cancel))) {
      run.timed_out = left_ms() == 0;
      run.cancelled = !run.timed_out;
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
  if (run.timed_out || run.cancelled) return run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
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

bool verifier_runnable(const std::string& program) {
  struct stat st {};
  return ::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(program.c_str(), X_OK) == 0;
}

void remove_stale_scratch(const std::string& scratch_dir) {
  std::error_code error;
  for (fs::directory_iterator it(scratch_base(scratch_dir), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(SCRATCH_PREFIX, 0) != 0 || !it->is_directory(error)) continue;
    // nova-verify-PID-XXXXXX: kept while that process runs; without a process id, a leftover of
    // an older build.
    const std::string rest = name.substr(std::char_traits<char>::length(SCRATCH_PREFIX));
    char* end_of_pid = nullptr;
    const long pid = std::strtol(rest.c_str(), &end_of_pid, 10);
    const bool has_pid = end_of_pid != rest.c_str() && *end_of_pid == '-' && pid > 0;
    if (has_pid && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

Verification verify_replay(const VerifierSettings& settings, const std::vector<std::uint8_t>& replay,
                           const std::atomic<bool>* cancel) {
  Verification failed;
  ScratchFolder folder(settings.scratch_dir);
  if (folder.path.empty()) {
    failed.detail = "no scratch folder";
    return failed;
  }
  const fs::path program(settings.program);
  const bool headless = program.filename().string().rfind("nova-verify", 0) == 0;
  if (!headless) {
    // The game reads its pictures and sounds from its own folder (an installed game: from the
    // data folder installed beside it); it writes nothing here.
    fs::path game_folder = program.parent_path();
    if (!fs::is_directory(game_folder / "graph")) {
      const std::string installed = platform::installed_data_folder(fs::absolute(game_folder).string());
      if (!installed.empty()) game_folder = installed;
    }
    for (const char* sub : {"graph", "SOUND"}) {
      std::error_code ignored;
      if (fs::is_directory(game_folder / sub))
        fs::create_directory_symlink(fs::absolute(game_folder / sub, ignored), folder.path / sub, ignored);
    }
  }
  const fs::path file = folder.path / "r.dat";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(replay.data()), static_cast<std::streamsize>(replay.size()));
    if (!out.flush()) {
      failed.detail = "cannot write the replay";
      return failed;
    }
  }
  const std::vector<std::string> args =
      headless ? std::vector<std::string>{settings.program, file.string()}
               : std::vector<std::string>{settings.program, "--data", folder.path.string(), "--verify", "r.dat"};
  const ChildRun run = run_child(args, Limits{settings.time_limit_seconds, settings.memory_limit_mb}, cancel);
  if (!run.started) {
    failed.detail = "cannot start " + settings.program;
    return failed;
  }
  if (run.timed_out) {
    failed.detail = "no answer within " + std::to_string(settings.time_limit_seconds) + " s";
    return failed;
  }
  if (run.cancelled) {
    failed.detail = "stopped with the service";
    return failed;
  }
  if (run.signal != 0) {
    failed.detail = "ended by signal " + std::to_string(run.signal) + " (a CPU or memory limit)";
    return failed;
  }
  return read_verify_reply(run.status, run.output);
}

}  // namespace nova::ranking
