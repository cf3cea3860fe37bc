// One game per data folder: a lock on the folder held for the whole run.
#pragma once
#include <string>

namespace nova::platform {

enum class FolderLock {
  Held,      // this process holds it until it exits
  InUse,     // another process holds it
  Unlocked,  // it cannot be locked at all (neither the folder nor its lock file)
};

// The file in the folder that carries the lock beside the folder itself. It is never removed:
// a lock file taken away while another game waits for it would let two games in.
constexpr const char* FOLDER_LOCK_FILE = "nova.lock";

// Locks the folder (the working folder by default) without blocking: the folder itself where it
// can be read, and FOLDER_LOCK_FILE in it where that can be made or read. The lock ends with the
// process however it ends.
FolderLock lock_folder(const std::string& folder = ".");

// Whether another process holds the lock of folder (the launcher asks before it starts a game).
bool folder_in_use(const std::string& folder);

}  // namespace nova::platform
