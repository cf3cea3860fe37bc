// A scanf-style reader of numbers and bytes for the game's small data files (replays and the
// score file), over a file or a memory buffer, that never reads past its input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace nova {

struct FileBytes {
  std::FILE* file;
  int get() { return std::getc(file); }
  void unget(int c) {
    if (c != EOF) std::ungetc(c, file);
  }
};

struct MemoryBytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  int get() { return at < size ? data[at++] : EOF; }
  void unget(int c) {
    if (c != EOF && at > 0) --at;
  }
};

// The conversions behave like their scanf counterparts on well-formed input. Where scanf's
// behaviour is undefined (a number outside the target's range) the conversion fails instead.
template <class Bytes>
class TextScanner {
 public:
  explicit TextScanner(Bytes bytes) : bytes_(bytes) {}

  static bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

  // A blank in a format: any amount of white space, also none.
  void skip_space() {
    int c;
    while (is_space(c = bytes_.get())) {
    }
    bytes_.unget(c);
  }

  // An ordinary character of a format: it must come next.
  bool literal(char expected) {
    const int c = bytes_.get();
    if (c == static_cast<unsigned char>(expected)) return true;
    bytes_.unget(c);
    return false;
  }

  // %d / %ld / %Nd: white space skipped, then at most width characters (0: no limit) of an
  // optional sign and at least one digit; the value must lie within lo..hi.
  bool number(long long lo, long long hi, int width, long long& out) {
    skip_space();
    return digits(lo, hi, width, out);
  }

  // A field of exactly width characters in which the number sits right-aligned (the "%9d" of
  // a writer): leading blanks count towards the width.
  bool padded_number(long long lo, long long hi, int width, long long& out) {
    int blanks = 0;
    for (;;) {
      if (blanks == width) return false;
      const int c = bytes_.get();
      if (!is_space(c)) {
        bytes_.unget(c);
        break;
      }
      ++blanks;
    }
    return digits(lo, hi, width - blanks, out);
  }

  // %c: the next byte as it is.
  bool byte(int& out) {
    const int c = bytes_.get();
    if (c == EOF) return false;
    out = c;
    return true;
  }

 private:
  bool digits(long long lo, long long hi, int width, long long& out) {
    int left = width > 0 ? width : -1;
    int c = bytes_.get();
    bool negative = false;
    if ((c == '-' || c == '+') && left != 0) {
      negative = c == '-';
      if (left > 0) --left;
      c = bytes_.get();
    }
    // Magnitudes are kept below a limit just above the range, so nothing overflows.
    const unsigned long long limit = 1ull << 62;
    unsigned long long magnitude = 0;
    bool any = false;
    while (left != 0 && c >= '0' && c <= '9') {
      any = true;
      magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
      if (magnitude > limit) magnitude = limit;
      if (left > 0) --left;
      c = bytes_.get();
    }
    bytes_.unget(c);
    if (!any) return false;
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (value < lo || value > hi) return false;
    out = value;
    return true;
  }

  Bytes bytes_;
};

}  // namespace nova
