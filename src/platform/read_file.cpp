// Regular files only, opened so that nothing can make the open or the read wait.
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nova::platform {

namespace {

FileRead failed(std::string reason, bool missing = false) {
  FileRead r;
  r.missing = missing;
  r.reason = std::move(reason);
  return r;
}

FileRead unfit(std::string reason) {
  FileRead r = failed(std::move(reason));
  r.unfit = true;
  return r;
}

struct MemorySource {
  std::string bytes;
  std::size_t at;
};

ssize_t read_memory(void* cookie, char* buffer, std::size_t size) {
  auto* m = static_cast<MemorySource*>(cookie);
  const std::size_t n = std::min(size, m->bytes.size() - m->at);
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): a stream read fills bytes, not a C string
  std::memcpy(buffer, m->bytes.data() + m->at, n);
  m->at += n;
  return static_cast<ssize_t>(n);
}

int close_memory(void* cookie) {
  delete static_cast<MemorySource*>(cookie);
  return 0;
}

}  // namespace

std::string size_text(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileRead read_regular_file(const std::string& path, std::size_t max_bytes) {
  // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENXIO) return unfit("not a regular file");  // a socket
    return failed(std::strerror(error), error == ENOENT);
  }
  // O_NONBLOCK stays set: on a regular file it changes nothing.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return unfit(folder ? "a folder, not a file" : "not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    ::close(fd);
    return unfit("larger than " + size_text(max_bytes));
  }
  FileRead r;
  // Reads stop one byte past the limit, so a file that grows while it is read (or one that
  // tells a wrong size, as some system files do) is still refused.
  const std::size_t limit = max_bytes + 1;
  r.bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, limit));
  std::size_t have = 0;
  for (;;) {
    if (have == r.bytes.size()) {
      if (have == limit) break;
      r.bytes.resize(std::min(limit, have * 2));
    }
    const ssize_t n = ::read(fd, r.bytes.data() + have, r.bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return failed(std::strerror(error));
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (have > max_bytes) return unfit("larger than " + size_text(max_bytes));
  r.bytes.resize(have);
  r.ok = true;
  return r;
}

std::FILE* open_regular_file(const std::string& path, std::size_t max_bytes, std::string* why) {
  FileRead r = read_regular_file(path, max_bytes);
  if (!r.ok) {
    if (why) *why = r.reason;
    errno = r.missing ? ENOENT : EINVAL;
    return nullptr;
  }
  // A read-only stream that owns the bytes: no temporary file, nothing left when it is closed.
  auto* source = new MemorySource{std::move(r.bytes), 0};
  cookie_io_functions_t io{};
  io.read = read_memory;
  io.close = close_memory;
  std::FILE* f = ::fopencookie(source, "rb", io);
  if (!f) {
    delete source;
    if (why) *why = std::strerror(errno);
  }
  return f;
}

}  // namespace nova::platform
