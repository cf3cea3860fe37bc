// Replacing a file through a temporary file in the same folder and a rename.
#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace nova::platform {

namespace {

// The folder part of path ("." for a bare name), and the name part.
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The rename is only durable once the folder itself is on the disk; without this a power loss
// can bring the old file back. Some file systems cannot sync a folder: nothing more to do there.
void sync_folder(const std::string& path) {
  const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The process id of a temporary file of name ("<name>.tmp<pid>"), or 0 for any other entry.
long temporary_owner(const std::string& entry, const std::string& name) {
  const std::string prefix = name + ".tmp";
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* digits = entry.c_str() + prefix.size();
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  const bool a_pid =
      *digits >= '0' && *digits <= '9' && *end == '\0' && pid > 0 && pid <= std::numeric_limits<pid_t>::max();
  return a_pid ? pid : 0;
}

}  // namespace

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
  sync_folder(path_);
  return true;
}

// Keeps errno as the failed step left it, for the caller's message.
void ReplacingFile::discard() {
  const int error = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  errno = error;
}

bool replace_file(const std::string& path, const void* data, std::size_t size) {
  ReplacingFile file(path);
  return file.open() && file.commit(data, size);
}

int remove_stale_temporaries(const std::string& path) {
  const std::string folder = folder_of(path), name = name_of(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    const long pid = temporary_owner(e->d_name, name);
    if (pid == 0) continue;
    // Another process that still exists (or belongs to someone else: EPERM) may be writing it;
    // one of this process's own id is an earlier one's that had the same id.
    const bool gone = pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (!gone) continue;
    if (::unlink((folder + "/" + e->d_name).c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace nova::platform
