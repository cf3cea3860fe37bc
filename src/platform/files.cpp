// Game file names to paths, with case-insensitive matching of each component.
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace nova::platform {

static bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals component without regard to case, or "".
static std::string match_component(const std::string& dir, const std::string& component) {
  // An empty dir is the start of a relative name, and opendir needs "." for it.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // Where entries differ only in case, the first one readdir delivers wins.
    if (::strcasecmp(e->d_name, component.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

static std::string resource_folder;

void set_resource_folder(const std::string& folder) { resource_folder = folder; }

std::string resolve_game_path(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (!resource_folder.empty() && !path.empty() && path[0] != '/') path = resource_folder + "/" + path;
  if (path.empty() || exists(path)) return path;

  std::string built;
  std::size_t start = 0;
  if (path[0] == '/') {
    built = "/";
    start = 1;
  }
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    if (!component.empty()) {
      std::string dir = built;
      std::string next = dir + component;
      if (!exists(next)) {
        const std::string match = match_component(dir, component);
        if (match.empty()) return path;
        next = dir + match;
      }
      built = next;
      if (end < path.size()) built += '/';
    }
    start = end + 1;
  }
  return built;
}

}  // namespace nova::platform
