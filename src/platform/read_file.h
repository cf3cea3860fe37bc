// Reading a file from outside whole, without ever blocking on it and within a size limit.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace nova::platform {

struct FileRead {
  bool ok = false;
  bool missing = false;  // no file of that name (ENOENT): many readers treat it as a first run
  // There is something of that name, but not a file of the kind asked for: no regular file, or
  // one over the limit. Readers treat it as a damaged file; other failures (a file the user may
  // not read) say nothing about what it holds.
  bool unfit = false;
  std::string bytes;   // the whole file when ok
  std::string reason;  // why not, in words ("not a regular file", "larger than 64 KiB", ...)
};

// Opens path without blocking and without taking a terminal, follows symbolic links, and reads
// it only when it is a regular file of at most max_bytes: a FIFO, a device, a socket or a
// folder is refused at once, so a reader never waits on one and never reads without end.
FileRead read_regular_file(const std::string& path, std::size_t max_bytes);

// The same check and read, as a stream over the bytes read (for the readers that scan a stream);
// nullptr with errno set (ENOENT when missing) and the reason in *why otherwise. fclose ends it.
std::FILE* open_regular_file(const std::string& path, std::size_t max_bytes, std::string* why = nullptr);

// "64 KiB", "52064 bytes": a limit as the messages give it.
std::string size_text(std::size_t bytes);

}  // namespace nova::platform
