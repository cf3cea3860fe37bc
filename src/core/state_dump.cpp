// The state writer: JSON text, or a hash of the values and their shape.
#include "core/state_dump.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace nova {

// The text side; the hash side is inline in the header.

void StateWriter::put(const char* s) { text_ += s; }

void StateWriter::separate() {
  if (need_comma_) put(",");
  text_ += '\n';
  text_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

void StateWriter::key(const char* k) {
  separate();
  if (k) {
    put("\"");
    put(k);
    put("\": ");
  }
}

void StateWriter::open_text(const char* k, char bracket) {
  key(k);
  text_ += bracket;
  ++depth_;
  need_comma_ = false;
}

void StateWriter::close_text(char bracket) {
  --depth_;
  if (bracket == '}') {
    text_ += '\n';
    text_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
  text_ += bracket;
  need_comma_ = true;
}

namespace {

// The decimal digits of v, as "%lld" writes them, without the cost of a format string: most of
// the world's numbers are small integers.
void format_integer(char* buf, long long v) {
  char digits[24];
  int n = 0;
  unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : v;
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) *buf++ = '-';
  while (n > 0) *buf++ = digits[--n];
  *buf = '\0';
}

// A whole number below 10^9 prints the same under "%.9g" and "%.17g" as its integer digits
// ("-0" for negative zero); everything else goes through the format.
bool format_whole(char* buf, double v) {
  if (!(v > -1e9 && v < 1e9) || v != static_cast<double>(static_cast<long long>(v))) return false;
  if (v == 0 && std::signbit(v)) {
    std::snprintf(buf, 4, "-0");
    return true;
  }
  format_integer(buf, static_cast<long long>(v));
  return true;
}

}  // namespace

void StateWriter::text_field(const char* k, long long v) {
  key(k);
  char buf[32];
  format_integer(buf, v);
  put(buf);
  need_comma_ = true;
}

// Doubles with 17 significant digits, floats with 9: both read back to the same bits.
void StateWriter::text_field(const char* k, double v) {
  key(k);
  char buf[40];
  if (format_whole(buf, v)) {
  } else if (std::isfinite(v)) {
    std::snprintf(buf, sizeof buf, "%.17g", v);
  } else {
    std::snprintf(buf, sizeof buf, "\"%s\"", std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf"));
  }
  put(buf);
  need_comma_ = true;
}

void StateWriter::text_field(const char* k, float v) {
  key(k);
  char buf[40];
  if (format_whole(buf, v)) {
  } else if (std::isfinite(v)) {
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  } else {
    std::snprintf(buf, sizeof buf, "\"%s\"", std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf"));
  }
  put(buf);
  need_comma_ = true;
}

void StateWriter::field(const char* k, const char* v) {
  if (!keep_text_) {
    for (const char* p = v; *p; ++p) mix(static_cast<unsigned char>(*p));
    return mix(CLOSE_ARRAY);
  }
  key(k);
  put("\"");
  put(v);
  put("\"");
  need_comma_ = true;
}

}  // namespace nova
