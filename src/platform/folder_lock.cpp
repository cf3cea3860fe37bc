// The data folder's lock: flock on the folder, kept open until the process ends.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nova::platform {

namespace {

// The folder this process already holds, so that a second run within one process (a benchmark,
// an in-process test) is not turned away by its own lock.
struct HeldFolder {
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
} held;

bool holds(const std::string& folder) {
  struct stat s;
  return held.fd >= 0 && ::stat(folder.c_str(), &s) == 0 && s.st_dev == held.device && s.st_ino == held.inode;
}

FolderLock try_lock(const std::string& folder, bool keep) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FolderLock::Unlocked;
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? FolderLock::InUse : FolderLock::Unlocked;
  }
  if (!keep) {
    ::close(fd);  // closing releases it
    return FolderLock::Held;
  }
  struct stat s;
  if (held.fd < 0 && ::fstat(fd, &s) == 0) held = {fd, s.st_dev, s.st_ino};
  return FolderLock::Held;  // a kept descriptor is closed by the end of the process
}

}  // namespace

FolderLock lock_folder(const std::string& folder) { return holds(folder) ? FolderLock::Held : try_lock(folder, true); }

bool folder_in_use(const std::string& folder) { return !holds(folder) && try_lock(folder, false) == FolderLock::InUse; }

}  // namespace nova::platform
