// The state writer: JSON text, or a hash of the values and their shape.
#include "core/state_dump.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace nova {

namespace {

// Shape tokens of the hash, apart from any value's bits by their high byte.
constexpr std::uint64_t OPEN_OBJECT = 0xF1000000000000F1ull;
constexpr std::uint64_t CLOSE_OBJECT = 0xF2000000000000F2ull;
constexpr std::uint64_t OPEN_ARRAY = 0xF3000000000000F3ull;
constexpr std::uint64_t CLOSE_ARRAY = 0xF4000000000000F4ull;

template <typename T>
std::uint64_t bits_of(T v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof v);
  return b;
}

}  // namespace

void StateWriter::put(const char* s) { text_ += s; }

// One 64-bit word into the hash: xor, multiply by an odd constant, fold the high half down.
void StateWriter::mix(std::uint64_t v) {
  hash_ = (hash_ ^ v) * 0x9E3779B97F4A7C15ull;
  hash_ ^= hash_ >> 29;
}

void StateWriter::separate() {
  if (need_comma_) put(",");
  if (keep_text_) {
    text_ += '\n';
    text_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
}

void StateWriter::key(const char* k) {
  separate();
  if (k) {
    put("\"");
    put(k);
    put("\": ");
  }
}

void StateWriter::begin_object(const char* k) {
  if (!keep_text_) return mix(OPEN_OBJECT);
  key(k);
  put("{");
  ++depth_;
  need_comma_ = false;
}

void StateWriter::end_object() {
  if (!keep_text_) return mix(CLOSE_OBJECT);
  --depth_;
  if (keep_text_) {
    text_ += '\n';
    text_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
  put("}");
  need_comma_ = true;
}

void StateWriter::begin_array(const char* k) {
  if (!keep_text_) return mix(OPEN_ARRAY);
  key(k);
  put("[");
  ++depth_;
  need_comma_ = false;
}

void StateWriter::end_array() {
  if (!keep_text_) return mix(CLOSE_ARRAY);
  --depth_;
  put("]");
  need_comma_ = true;
}

namespace {

// The decimal digits of v, as "%lld" writes them, without the cost of a format string: most of
// the world's numbers are small integers, and the hash writes them every frame.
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

void StateWriter::field(const char* k, long long v) {
  if (!keep_text_) return mix(static_cast<std::uint64_t>(v));
  key(k);
  char buf[32];
  format_integer(buf, v);
  put(buf);
  need_comma_ = true;
}

// Doubles with 17 significant digits, floats with 9: both read back to the same bits.
void StateWriter::field(const char* k, double v) {
  if (!keep_text_) return mix(bits_of(v) ^ 0xD0000000000000D0ull);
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

void StateWriter::field(const char* k, float v) {
  if (!keep_text_) return mix(bits_of(v) ^ 0xF0000000000000F0ull);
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

void StateWriter::value(long long v) { field(nullptr, v); }
void StateWriter::value(double v) { field(nullptr, v); }
void StateWriter::value(float v) { field(nullptr, v); }

}  // namespace nova
