// A one-thread HTTP recorder on 127.0.0.1 with a port the system chooses: it keeps the body of
// every POST and answers each request with a small page.
#pragma once
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nova::launcher::test {

// Listens on a loopback port from construction to destruction and lets a test read back what was
// posted to it. The constructor opens the socket and starts one thread, which takes a connection,
// reads its request, stores a POST body and answers before it accepts the next. The body is stored
// before the reply is written, so a client that has seen the reply finds its POST in posts(). That
// list is shared with the test's thread under mutex_, and stop_ tells the serving thread to end.
class Recorder {
 public:
  Recorder() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    // The socket was bound to port 0, so the real number is known only after getsockname. A
    // failure above leaves port_ at 0 and starts no thread.
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~Recorder() {
    stop_ = true;
    // Joined before the close, so the thread never polls or accepts on a closed descriptor.
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }

  int port() const { return port_; }
  std::vector<std::string> posts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 100 ms limit brings the loop back to stop_ when nobody connects.
      if (::poll(&p, 1, 100) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c >= 0) handle(c);
    }
  }

  void handle(int c) {
    std::string req;
    char buf[65536];
    std::size_t body_at = std::string::npos, length = 0;
    for (;;) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      const ssize_t n = ::read(c, buf, sizeof buf);
      if (n <= 0) break;
      req.append(buf, static_cast<std::size_t>(n));
      // Searched in all bytes so far, because the blank line may be split between two reads.
      if (body_at == std::string::npos && (body_at = req.find("\r\n\r\n")) != std::string::npos) {
        body_at += 4;
        const std::size_t h = lower(req.substr(0, body_at)).find("content-length:");
        if (h != std::string::npos) length = std::stoul(req.substr(h + 15));
      }
      if (body_at != std::string::npos && req.size() >= body_at + length) break;
    }
    if (req.rfind("POST ", 0) == 0 && body_at != std::string::npos) {
      std::lock_guard<std::mutex> lock(mutex_);
      posts_.push_back(req.substr(body_at, length));
    }
    const std::string page = "<html><head><title>recorded</title></head><body>recorded</body></html>";
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                              std::to_string(page.size()) + "\r\n\r\n" + page;
    [[maybe_unused]] const ssize_t w = ::write(c, reply.data(), reply.size());
    ::close(c);
  }

  static std::string lower(std::string s) {
    for (char& ch : s)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return s;
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> posts_;
};

}  // namespace nova::launcher::test
