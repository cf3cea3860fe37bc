// CP932 through the C library's iconv.
#include "common/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace nova {

namespace {

// Every byte converted, or nothing. room: the most output bytes one input byte can need.
std::optional<std::string> convert(const char* to, const char* from, const std::string& text, std::size_t room) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * room + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* dst = out.data();
  std::size_t out_left = out.size();
  const std::size_t r = iconv(cd, &in, &in_left, &dst, &out_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

// CP932 never needs more bytes than UTF-8.
std::optional<std::string> to_cp932(const std::string& utf8) { return convert("CP932", "UTF-8", utf8, 2); }

// A CP932 byte becomes at most three UTF-8 bytes (one-byte katakana), a pair at most three.
std::optional<std::string> from_cp932(const std::string& cp932) { return convert("UTF-8", "CP932", cp932, 3); }

}  // namespace nova
