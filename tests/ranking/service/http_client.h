// A small HTTP/1.1 client for the tests: one request a connection, its reply read to the end,
// from a chosen local address (the loopback network has many), with an overall deadline.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace nova::ranking::test {

struct Reply {
  int status = 0;  // 0: no reply
  std::string head, page;
  std::string header(const std::string& name) const {
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
      at += 2;
      if (head.compare(at, name.size() + 1, name + ":") == 0) {
        const std::size_t begin = head.find_first_not_of(' ', at + name.size() + 1);
        return head.substr(begin, head.find("\r\n", begin) - begin);
      }
    }
    return "";
  }
};

// A connected socket to 127.0.0.1:port from `from` (any 127.x.y.z), or -1.
inline int connect_to(int port, const std::string& from = "127.0.0.1") {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool send_all(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads until the server closes (every answer of the service closes its connection).
inline Reply read_reply(int fd, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string all;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  Reply r;
  const std::size_t end = all.find("\r\n\r\n");
  if (all.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return r;
  r.status = std::atoi(all.c_str() + 9);
  r.head = all.substr(0, end + 2);
  r.page = all.substr(end + 4);
  return r;
}

inline Reply request(int port, const std::string& method, const std::string& path, const std::string& body = "",
                     const std::string& type = "", const std::string& from = "127.0.0.1",
                     const std::string& extra_headers = "", int seconds = 300) {
  const int fd = connect_to(port, from);
  if (fd < 0) return Reply{};
  std::string head = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra_headers;
  if (!type.empty()) head += "Content-Type: " + type + "\r\n";
  if (method == "POST") head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  send_all(fd, head + "Connection: close\r\n\r\n" + body);
  Reply r = read_reply(fd, seconds);
  ::close(fd);
  return r;
}

}  // namespace nova::ranking::test
