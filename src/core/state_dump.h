// Writing game state as JSON (for --state) or as a hash over the same values (for --hash).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace nova {

// Writes JSON to a string, or, without text, mixes the same values and the shape they come in
// (objects and arrays opening and closing) into a 64-bit hash. The hash reads the values' bits,
// not their text, and leaves the keys out: the dump's order of fields is fixed, so the values and
// the shape are enough, and every frame's hash costs microseconds.
class StateWriter {
 public:
  explicit StateWriter(bool keep_text) : keep_text_(keep_text) {}

  // The hash side is inline: with the dump's thousands of values a frame, it then runs in
  // registers instead of a call and a round trip through memory per value.
  void begin_object(const char* key = nullptr) { keep_text_ ? open_text(key, '{') : mix(OPEN_OBJECT); }
  void end_object() { keep_text_ ? close_text('}') : mix(CLOSE_OBJECT); }
  void begin_array(const char* key = nullptr) { keep_text_ ? open_text(key, '[') : mix(OPEN_ARRAY); }
  void end_array() { keep_text_ ? close_text(']') : mix(CLOSE_ARRAY); }
  void field(const char* key, long long value) {
    keep_text_ ? text_field(key, value) : mix(static_cast<std::uint64_t>(value));
  }
  void field(const char* key, int value) { field(key, static_cast<long long>(value)); }
  void field(const char* key, unsigned value) { field(key, static_cast<long long>(value)); }
  void field(const char* key, double value) {
    keep_text_ ? text_field(key, value) : mix(bits_of(value) ^ 0xD0000000000000D0ull);
  }
  void field(const char* key, float value) {
    keep_text_ ? text_field(key, value) : mix(bits_of(value) ^ 0xF0000000000000F0ull);
  }
  void field(const char* key, const char* value);
  void value(long long v) { field(nullptr, v); }
  void value(double v) { field(nullptr, v); }
  void value(float v) { field(nullptr, v); }

  const std::string& text() const { return text_; }
  // Both lanes, and how many values went into them, folded into one.
  std::uint64_t hash() const { return fold(fold(lanes_[0] ^ count_) ^ lanes_[1]); }

 private:
  // Shape tokens of the hash, apart from any value's bits by their high byte.
  static constexpr std::uint64_t OPEN_OBJECT = 0xF1000000000000F1ull;
  static constexpr std::uint64_t CLOSE_OBJECT = 0xF2000000000000F2ull;
  static constexpr std::uint64_t OPEN_ARRAY = 0xF3000000000000F3ull;
  static constexpr std::uint64_t CLOSE_ARRAY = 0xF4000000000000F4ull;

  template <typename T>
  static std::uint64_t bits_of(T v) {
    // Every NaN hashes alike, as the dump writes every NaN as "nan": the sign and payload of a
    // NaN the hardware makes differ between machines (x86-64's is negative, ARM's positive).
    if (v != v) return 0x7FF8000000000000ull;
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof v);
    return b;
  }
  // Multiply by an odd constant and fold the high half down: every bit reaches every other.
  static std::uint64_t fold(std::uint64_t h) {
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  }
  // Values go to two lanes in turn, so two multiplications are in flight at once; which lane a
  // value meets depends on its position, so the order of values still counts.
  void mix(std::uint64_t v) {
    const std::uint64_t h = fold(lanes_[0] ^ v);
    lanes_[0] = lanes_[1];
    lanes_[1] = h;
    ++count_;
  }
  void open_text(const char* key, char bracket);
  void close_text(char bracket);
  void text_field(const char* key, long long value);
  void text_field(const char* key, double value);
  void text_field(const char* key, float value);
  void put(const char* s);
  void put(const std::string& s) { put(s.c_str()); }
  void separate();
  void key(const char* key);

  bool keep_text_;
  bool need_comma_ = false;
  int depth_ = 0;
  std::string text_;
  std::uint64_t lanes_[2] = {1469598103934665603ull, 0x2545F4914F6CDD1Dull};
  std::uint64_t count_ = 0;
};

// The shape every pool takes in the dump: an array `name` of the slots `in_use` accepts, each
// with its index "slot" and then what `fields` writes of it.
template <typename Pool, typename InUse, typename Fields>
void dump_slots(StateWriter& w, const char* name, const Pool& pool, InUse in_use, Fields fields) {
  w.begin_array(name);
  for (std::size_t i = 0; i < std::size(pool); ++i) {
    if (!in_use(pool[i])) continue;
    w.begin_object();
    w.field("slot", static_cast<int>(i));
    fields(pool[i]);
    w.end_object();
  }
  w.end_array();
}

// The same for pools whose records say so in `active`.
template <typename Pool, typename Fields>
void dump_active_slots(StateWriter& w, const char* name, const Pool& pool, Fields fields) {
  dump_slots(
      w, name, pool, [](const auto& r) { return r.active != 0; }, fields);
}

}  // namespace nova
