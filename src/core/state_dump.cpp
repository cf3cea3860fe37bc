// The state writer: JSON text, or an FNV-1a hash of the same text.
#include "core/state_dump.h"

#include <cmath>
#include <cstdio>


namespace nova {

void StateWriter::put(const char* s) {
  for (const char* p = s; *p; ++p) {
    hash_ ^= static_cast<unsigned char>(*p);
    hash_ *= 1099511628211ull;
  }
  if (keep_text_) text_ += s;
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
  key(k);
  put("{");
  ++depth_;
  need_comma_ = false;
}

void StateWriter::end_object() {
  --depth_;
  if (keep_text_) {
    text_ += '\n';
    text_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
  put("}");
  need_comma_ = true;
}

void StateWriter::begin_array(const char* k) {
  key(k);
  put("[");
  ++depth_;
  need_comma_ = false;
}

void StateWriter::end_array() {
  --depth_;
  put("]");
  need_comma_ = true;
}

void StateWriter::field(const char* k, long long v) {
  key(k);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  put(buf);
  need_comma_ = true;
}

// Doubles with 17 significant digits, floats with 9: both read back to the same bits.
void StateWriter::field(const char* k, double v) {
  key(k);
  char buf[40];
  if (std::isfinite(v)) {
    std::snprintf(buf, sizeof buf, "%.17g", v);
  } else {
    std::snprintf(buf, sizeof buf, "\"%s\"", std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf"));
  }
  put(buf);
  need_comma_ = true;
}

void StateWriter::field(const char* k, float v) {
  key(k);
  char buf[40];
  if (std::isfinite(v)) {
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  } else {
    std::snprintf(buf, sizeof buf, "\"%s\"", std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf"));
  }
  put(buf);
  need_comma_ = true;
}

void StateWriter::field(const char* k, const char* v) {
  key(k);
  put("\"");
  put(v);
  put("\"");
  need_comma_ = true;
}

void StateWriter::value(long long v) { field(nullptr, v); }
void StateWriter::value(double v) { field(nullptr, v); }

}  // namespace nova
