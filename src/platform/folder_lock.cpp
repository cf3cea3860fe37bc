// The data folder's lock: flock on the folder, kept open until the process ends.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace nova::platform {

namespace {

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
  if (!keep) ::close(fd);  // closing releases it
  return FolderLock::Held;  // a kept descriptor is closed by the end of the process
}

}  // namespace

FolderLock lock_folder(const std::string& folder) { return try_lock(folder, true); }

bool folder_in_use(const std::string& folder) { return try_lock(folder, false) == FolderLock::InUse; }

}  // namespace nova::platform
