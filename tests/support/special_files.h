// Things that stand where a reader expects a file but are none: a FIFO with no writer, a
// device that never ends, a folder, a socket, and a symbolic link to each.
#pragma once
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace nova::test {

struct SpecialKind {
  const char* name;
  const char* reason;  // what the readers say of it
};

inline const std::vector<SpecialKind>& special_kinds() {
  static const std::vector<SpecialKind> kinds = {
      {"fifo", "not a regular file"},          {"/dev/zero", "not a regular file"},
      {"folder", "a folder, not a file"},      {"socket", "not a regular file"},
      {"link to fifo", "not a regular file"},  {"link to folder", "a folder, not a file"},
      {"link to socket", "not a regular file"}};
  return kinds;
}

// Puts a thing of that kind at path (whatever was there goes); a socket stays bound while this
// lives. Returns false when it could not be made.
class SpecialFile {
 public:
  SpecialFile(const std::filesystem::path& path, const std::string& kind) : path_(path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    const std::string link_prefix = "link to ";
    std::filesystem::path target = path;
    if (kind.rfind(link_prefix, 0) == 0) target = path.string() + ".target";
    const std::string what = kind.rfind(link_prefix, 0) == 0 ? kind.substr(link_prefix.size()) : kind;
    std::filesystem::remove_all(target, ignored);
    if (what == "/dev/zero") {
      made_ = ::symlink("/dev/zero", path.c_str()) == 0;
      return;
    }
    if (what == "fifo") made_ = ::mkfifo(target.c_str(), 0644) == 0;
    if (what == "folder") made_ = std::filesystem::create_directory(target, ignored);
    if (what == "socket") made_ = bind_socket(target);
    if (made_ && target != path) made_ = ::symlink(target.c_str(), path.c_str()) == 0;
  }
  ~SpecialFile() {
    if (socket_ >= 0) ::close(socket_);
  }
  SpecialFile(const SpecialFile&) = delete;
  SpecialFile& operator=(const SpecialFile&) = delete;
  bool made() const { return made_; }

 private:
  bool bind_socket(const std::filesystem::path& at) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (at.string().size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, at.c_str());
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    return socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
           ::listen(socket_, 1) == 0;
  }

  std::filesystem::path path_;
  bool made_ = false;
  int socket_ = -1;
};

}  // namespace nova::test
