// A list of the game's records: what each is called, where it lives and how it returns to its
// program-start value. Every subsystem lists its own records beside their definitions; the play
// world's list is made of those lists, so resetting, dumping and checking the world read one list.
#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace nova {

struct RecordEntry {
  std::string name;
  void* data = nullptr;
  std::size_t size = 0;
  std::function<void()> restart;  // back to the value a program holds before its first frame
  // Why the state dump leaves it out, when it does: a table play never changes once a game has
  // set it up, a setting of the run, or a value that follows from records the dump holds.
  const char* not_dumped = nullptr;
};

class RecordList {
 public:
  // `start` is the program-start value: the record's default value unless given.
  template <typename T>
  void add(const char* name, T& record, T start = T{}) {
    static_assert(std::is_trivially_copyable_v<T>, "records are plain values");
    entries_.push_back({name, &record, sizeof(T), [&record, start] { record = start; }, nullptr});
  }
  // A plain array of numbers, zero at program start.
  template <typename T, std::size_t N>
  void add(const char* name, T (&record)[N]) {
    entries_.push_back(
        {name, &record, sizeof(record), [&record] { std::fill(std::begin(record), std::end(record), T{}); }, nullptr});
  }
  template <typename T>
  void add_not_dumped(const char* name, T& record, const char* why, T start = T{}) {
    add(name, record, start);
    entries_.back().not_dumped = why;
  }

  const std::vector<RecordEntry>& entries() const { return entries_; }

 private:
  std::vector<RecordEntry> entries_;
};

}  // namespace nova
