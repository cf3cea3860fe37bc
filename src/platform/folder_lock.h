// One game per data folder: a lock on the folder held for the whole run.
#pragma once
#include <string>

namespace nova::platform {

enum class FolderLock {
  Held,      // this process holds it until it exits
  InUse,     // another process holds it
  Unlocked,  // the file system cannot lock (the game runs without the lock)
};

// Locks the folder (the working folder by default) without blocking. The lock lives on the
// folder itself, so nothing is created in it, and ends with the process however it ends.
FolderLock lock_folder(const std::string& folder = ".");

// Whether another process holds the lock of folder (the launcher asks before it starts a game).
bool folder_in_use(const std::string& folder);

}  // namespace nova::platform
