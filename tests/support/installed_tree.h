// The game as `cmake --install` lays it out, staged in a scratch DESTDIR with the prefix /usr,
// and a listing of a folder's entries to find out what a run changed.
#pragma once
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/temp_folder.h"

namespace nova::test {

class InstalledTree {
 public:
  InstalledTree() : folder_("nova-installed") {
    if (!folder_.made()) return;
    const std::string command = "DESTDIR='" + root().string() +
                                "' '" NOVA_CMAKE_COMMAND "' --install '" NOVA_BINARY_DIR
                                "' --prefix /usr --component game > '" +
                                (folder_ / "install.log").string() + "' 2>&1";
    installed_ = std::system(command.c_str()) == 0;
    if (!installed_) ADD_FAILURE() << read_bytes(folder_ / "install.log");
  }
  ~InstalledTree() { set_writable(root(), true); }  // so that the folder can be removed
  InstalledTree(const InstalledTree&) = delete;
  InstalledTree& operator=(const InstalledTree&) = delete;

  bool installed() const { return installed_; }
  std::filesystem::path root() const { return folder_ / "root"; }
  std::filesystem::path program(const std::string& name) const { return root() / "usr/bin" / name; }
  std::filesystem::path data() const { return root() / "usr/share/nova"; }
  // Takes write permission from every entry of the tree (or gives it back).
  void set_writable(const std::filesystem::path& top, bool writable) const {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const auto opts = writable ? fs::perm_options::add : fs::perm_options::remove;
    const fs::perms w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (!fs::exists(top, ignored)) return;
    fs::permissions(top, w, opts, ignored);
    for (auto it = fs::recursive_directory_iterator(top, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
      if (!it->is_symlink(ignored)) fs::permissions(it->path(), w, opts, ignored);
  }

 private:
  TempFolder folder_;
  bool installed_ = false;
};

// Every entry below top (except the subtree skip): its type and permissions, and a file's size,
// modification time and, when it is small, its bytes. Two listings differ when anything was
// written, removed or made (a folder's own time is left out: its new entries show).
inline std::map<std::string, std::string> listing(const std::filesystem::path& top,
                                                  const std::filesystem::path& skip = {}) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(top, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    if (!skip.empty() && it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode);
    if (!S_ISDIR(st.st_mode))
      what += " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
              std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode) && st.st_size < 4096) what += " " + read_bytes(it->path());
    entries[fs::relative(it->path(), top).string()] = what;
  }
  return entries;
}

// The processes whose program is exe (the game a launcher started and left running).
inline std::vector<pid_t> processes_of(const std::filesystem::path& exe) {
  std::vector<pid_t> pids;
  std::error_code ignored;
  const std::filesystem::path want = std::filesystem::weakly_canonical(exe, ignored);
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (std::filesystem::read_symlink(entry.path() / "exe", ignored) == want)
      pids.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return pids;
}

}  // namespace nova::test
