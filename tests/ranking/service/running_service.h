// nova-ranking started for one test on 127.0.0.1 with a port the system chooses, a database in
// a temporary folder, and stopped (SIGTERM) at the end, its exit status kept.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace nova::ranking::test {

class RunningService {
 public:
  // Extra arguments after --host, --port, --db and --scratch; env: "NAME=value" settings added.
  explicit RunningService(std::vector<std::string> extra, std::vector<std::string> env = {}) {
    std::vector<std::string> args = {
        NOVA_RANKING_BINARY,    "--host", "127.0.0.1", "--port", "0", "--db", db().string(), "--scratch",
        folder_.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      const int err = ::open((folder_.path() / "service.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, 2);
      for (std::string& e : env) ::putenv(e.data());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    read_port(out[0]);
    ::close(out[0]);
  }
  ~RunningService() { stop(); }
  RunningService(const RunningService&) = delete;
  RunningService& operator=(const RunningService&) = delete;

  int port() const { return port_; }
  std::filesystem::path db() const { return folder_.path() / "ranking.db"; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  std::string log() const { return nova::test::read_bytes(folder_.path() / "service.log"); }

  // SIGTERM, then the exit status (0: it stopped cleanly); -1 when it did not exit normally.
  int stop() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    pid_ = 0;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
  }

 private:
  // The first line: "nova-ranking: listening on http://127.0.0.1:PORT/ ...".
  void read_port(int fd) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 60000) > 0 && ::read(fd, &c, 1) == 1) line += c;
    const std::size_t at = line.find("127.0.0.1:");
    if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
  }

  nova::test::TempFolder folder_{"nova-ranking"};
  pid_t pid_ = 0;
  int port_ = 0;
  int status_ = -1;
};

}  // namespace nova::ranking::test
