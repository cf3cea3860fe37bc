// Decoding the replay field and finding where the file inside it ends.
#include "ranking/replay_field.h"
#include "common/limits.h"

#include <climits>
#include <cstddef>

#include "common/text_scan.h"
#include "launcher/submission_inputs.h"

namespace nova::ranking {

namespace {

constexpr std::size_t HEX_BLOCK = 50;  // bytes per line of the field
constexpr std::size_t MAX_FIELD_BYTES = (launcher::MAX_REPLAY_BYTES + HEX_BLOCK - 1) / HEX_BLOCK * HEX_BLOCK;
constexpr int RECORDS = REPLAY_CAPACITY;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Memory bytes whose read position the caller keeps (the scanner holds a copy of its source).
struct CountedBytes {
  const std::vector<std::uint8_t>* data;
  std::size_t* at;
  int get() { return *at < data->size() ? (*data)[(*at)++] : EOF; }
  void unget(int c) {
    if (c != EOF && *at > 0) --*at;
  }
};

// The length of the replay file at the start of bytes: "%d,%d,%9d", then 4000 times
// "%ld%c%c"; 0 when it is not all there.
std::size_t replay_length(const std::vector<std::uint8_t>& bytes) {
  std::size_t at = 0;
  TextScanner<CountedBytes> in(CountedBytes{&bytes, &at});
  long long number = 0;
  if (!in.number(INT_MIN, INT_MAX, 0, number) || !in.literal(',') || !in.number(INT_MIN, INT_MAX, 0, number) ||
      !in.literal(',') || !in.padded_number(INT32_MIN, INT32_MAX, 9, number))
    return 0;
  for (int i = 0; i < RECORDS; ++i) {
    int code = 0;
    if (!in.number(INT32_MIN, INT32_MAX, 0, number) || !in.byte(code) || !in.byte(code)) return 0;
  }
  return at;
}

}  // namespace

ReplayField decode_replay_field(const std::string& text) {
  ReplayField out;
  int high = -1;
  for (const char c : text) {
    if (c == '\r' || c == '\n') continue;
    const int v = hex_value(c);
    if (v < 0) {
      out.fault = ReplayFieldFault::NOT_HEX;
      return out;
    }
    if (high < 0) {
      high = v;
      continue;
    }
    if (out.file.size() == MAX_FIELD_BYTES) {
      out.fault = ReplayFieldFault::TOO_LARGE;
      return out;
    }
    out.file.push_back(static_cast<std::uint8_t>(high * 16 + v));
    high = -1;
  }
  const std::size_t length = replay_length(out.file);
  bool filled_with_zeros = length > 0 && high < 0 && out.file.size() - length < HEX_BLOCK;
  for (std::size_t i = length; filled_with_zeros && i < out.file.size(); ++i) filled_with_zeros = out.file[i] == 0;
  if (!filled_with_zeros) {
    out.fault = ReplayFieldFault::DAMAGED;
    out.file.clear();
    return out;
  }
  out.file.resize(length);
  return out;
}

}  // namespace nova::ranking
