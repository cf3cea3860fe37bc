// Writing game state as JSON (for --state) or as a hash over the same values (for --hash).
#pragma once
#include <cstddef>
#include <cstdint>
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

  void begin_object(const char* key = nullptr);
  void end_object();
  void begin_array(const char* key = nullptr);
  void end_array();
  void field(const char* key, long long value);
  void field(const char* key, int value) { field(key, static_cast<long long>(value)); }
  void field(const char* key, unsigned value) { field(key, static_cast<long long>(value)); }
  void field(const char* key, double value);
  void field(const char* key, float value);
  void field(const char* key, const char* value);
  void value(long long v);
  void value(double v);
  void value(float v);

  const std::string& text() const { return text_; }
  std::uint64_t hash() const { return hash_; }

 private:
  void put(const char* s);
  void mix(std::uint64_t v);
  void put(const std::string& s) { put(s.c_str()); }
  void separate();
  void key(const char* key);

  bool keep_text_;
  bool need_comma_ = false;
  int depth_ = 0;
  std::string text_;
  std::uint64_t hash_ = 1469598103934665603ull;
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
  dump_slots(w, name, pool, [](const auto& r) { return r.active != 0; }, fields);
}

}  // namespace nova
