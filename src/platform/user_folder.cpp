// The installed game's two folders: the data beside the programs, the saves in the user's home.
#include "platform/user_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef NOVA_INSTALLED_DATA
#define NOVA_INSTALLED_DATA "../share/nova"
#endif

namespace nova::platform {

namespace {

bool is_folder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A setting that names an absolute folder, else "" (the XDG rules ignore relative ones).
std::string absolute_setting(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

// Creates every missing folder of path with mode 0700; false with message when one cannot be.
bool make_folders(const std::string& path, std::string& message) {
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && part.back() != '/') {
      struct stat st;
      if (::stat(part.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
          message = "'" + part + "' is not a folder";
          return false;
        }
      } else if (errno != ENOENT || (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)) {
        message = "cannot create the folder '" + part + "': " + std::strerror(errno);
        return false;
      }
    }
    if (end == std::string::npos) return true;
  }
}

}  // namespace

std::string program_folder() {
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buf.size()) {
      const std::string exe(buf.data(), static_cast<std::size_t>(n));
      const std::size_t slash = exe.rfind('/');
      if (slash == std::string::npos) return {};
      return slash == 0 ? "/" : exe.substr(0, slash);
    }
    buf.resize(buf.size() * 2);
  }
}

std::string installed_data_folder(const std::string& program_folder) {
  if (program_folder.empty()) return {};
  const std::string relative = NOVA_INSTALLED_DATA;
  std::string folder = relative[0] == '/' ? relative : program_folder + "/" + relative;
  if (!is_folder(folder + "/graph")) return {};
  char real[PATH_MAX];
  if (::realpath(folder.c_str(), real)) folder = real;
  return folder;
}

std::string user_data_folder(std::string& message) {
  std::string base = absolute_setting("XDG_DATA_HOME");
  if (base.empty()) {
    const std::string home = absolute_setting("HOME");
    if (home.empty()) {
      message = "no folder for the saves: HOME is not set to an absolute folder (nor XDG_DATA_HOME)";
      return {};
    }
    base = home + (home.back() == '/' ? "" : "/") + ".local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string folder = base + "/nova";
  std::string why;
  if (!make_folders(folder, why)) {
    message = "no folder for the saves " + folder + ": " + why;
    return {};
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    message = "cannot write in the folder for the saves " + folder + ": " + std::strerror(errno);
    return {};
  }
  return folder;
}

}  // namespace nova::platform
