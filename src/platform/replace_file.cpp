// Replacing a file through a temporary file in the same folder and a rename.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace nova::platform {

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open() {
  if (fd_ >= 0) return true;
  // Beside the target, so the rename stays within one file system; the process id keeps two
  // running games apart.
  temp_ = path_ + ".tmp" + std::to_string(::getpid());
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) temp_.clear();
  return fd_ >= 0;
}

bool ReplacingFile::commit(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      discard();
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  // The data must be on the disk before the name points at it, or a crash could leave an
  // empty file where the old one was.
  const bool written = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!written || !closed || std::rename(temp_.c_str(), path_.c_str()) != 0) {
    discard();
    return false;
  }
  temp_.clear();
  return true;
}

void ReplacingFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool replace_file(const std::string& path, const void* data, std::size_t size) {
  ReplacingFile file(path);
  return file.open() && file.commit(data, size);
}

}  // namespace nova::platform
