// Fresh temporary folders that clean up after themselves, and small file helpers for tests.
#pragma once
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nova::test {

// A new, empty folder under the system's temporary folder, removed with its contents at the
// end. The name starts with `prefix`, so a leftover shows which test made it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "nova-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) {
      path_ = pattern;
    } else {
      ADD_FAILURE() << "no temporary folder " << pattern;
    }
  }
  ~TempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool made() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A temporary folder that is the working directory while it lives: the game reads and writes
// its data files in the working directory.
class WorkInTempFolder {
 public:
  explicit WorkInTempFolder(const std::string& prefix = "nova-test")
      : folder_(prefix), previous_(std::filesystem::current_path()) {
    if (folder_.made()) std::filesystem::current_path(folder_.path());
  }
  ~WorkInTempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

  bool made() const { return folder_.made(); }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;  // removed after the working directory has left it
  std::filesystem::path previous_;
};

inline std::string read_bytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::filesystem::path& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// While it lives, files cannot grow past limit bytes: writes beyond fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

// Names of the files in the working folder (a failed save must not leave a temporary one).
inline std::vector<std::string> folder_entries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace nova::test
