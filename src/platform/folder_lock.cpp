// The data folder's lock: flock on the folder and on a lock file in it, kept open until the
// process ends.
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
  int fds[2] = {-1, -1};
  dev_t device = 0;
  ino_t inode = 0;
} held;

bool holds(const std::string& folder) {
  struct stat s;
  return (held.fds[0] >= 0 || held.fds[1] >= 0) && ::stat(folder.c_str(), &s) == 0 && s.st_dev == held.device &&
         s.st_ino == held.inode;
}

enum class Take { Taken, Busy, Failed };

Take take(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return Take::Taken;
  return errno == EWOULDBLOCK ? Take::Busy : Take::Failed;
}

// Two places to lock, each taken where it can be: the folder itself, which needs the right to
// read it, and the lock file, which needs the right to create it (or to read it once there). A
// folder that can be written but not read (mode 333) still gets a lock, and two games of which
// only one may read the folder still meet on the file.
FolderLock try_lock(const std::string& folder, bool keep) {
  int fds[2] = {::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                ::open((folder + "/" + FOLDER_LOCK_FILE).c_str(),
                       O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644)};
  bool busy = false;
  bool any = false;
  for (int& fd : fds) {
    if (fd < 0 || busy) continue;
    const Take t = take(fd);
    busy = t == Take::Busy;
    any = any || t == Take::Taken;
    if (t != Take::Taken) {
      ::close(fd);
      fd = -1;
    }
  }
  const FolderLock result = busy ? FolderLock::InUse : any ? FolderLock::Held : FolderLock::Unlocked;
  struct stat s;
  const bool kept = keep && result == FolderLock::Held && !holds(folder) && ::stat(folder.c_str(), &s) == 0;
  if (kept) held = {{fds[0], fds[1]}, s.st_dev, s.st_ino};  // closed by the end of the process
  for (int fd : fds)
    if (fd >= 0 && !kept) ::close(fd);  // closing releases it
  return result;
}

}  // namespace

FolderLock lock_folder(const std::string& folder) { return holds(folder) ? FolderLock::Held : try_lock(folder, true); }

bool folder_in_use(const std::string& folder) { return !holds(folder) && try_lock(folder, false) == FolderLock::InUse; }

}  // namespace nova::platform
