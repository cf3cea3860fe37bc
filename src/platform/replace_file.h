// Saving a file without ever losing the previous one: write a temporary file beside it, then
// rename it over the old name.
#pragma once
#include <cstddef>
#include <string>

namespace nova::platform {

// open() creates the temporary file; commit() writes the bytes, flushes them to the disk,
// renames the file over path and flushes the folder. A failure at any step (or destruction
// without commit) removes the temporary file and leaves the file at path as it was.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool open();
  bool commit(const void* data, std::size_t size);

 private:
  void discard();

  std::string path_;
  std::string temp_;
  int fd_ = -1;
};

// open() and commit() in one call; false with errno set on failure.
bool replace_file(const std::string& path, const void* data, std::size_t size);

// Removes the temporary files of path ("<path>.tmp<pid>") left by saves that were cut short:
// those whose process no longer exists. Returns how many were removed.
int remove_stale_temporaries(const std::string& path);

}  // namespace nova::platform
