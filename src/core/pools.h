// Pools: fixed arrays of records scanned in slot order. A record is in use while its flag is set
// (`active`, or `on` in the pools that name it so); a spawn takes the lowest free slot and is
// dropped when there is none.
#pragma once
#include <iterator>

namespace nova {

template <typename Record>
constexpr bool in_use(const Record& r) {
  if constexpr (requires { r.active; }) {
    return r.active != 0;
  } else {
    return r.on != 0;
  }
}

// The free slots of a pool, lowest first. Each slot is judged when the scan reaches it, so a slot
// the loop fills is never handed out twice. (A view of its own rather than std::views::filter,
// which clang 14, the fuzz build's and clang-tidy's compiler, cannot compile over libstdc++ 12.)
template <typename Slot>
class FreeSlots {
 public:
  class iterator {
   public:
    iterator(Slot* at, Slot* end) : at_(at), end_(end) { skip_used(); }
    Slot& operator*() const { return *at_; }
    iterator& operator++() {
      ++at_;
      skip_used();
      return *this;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    void skip_used() {
      while (at_ != end_ && in_use(*at_)) ++at_;
    }
    Slot* at_;
    Slot* end_;
  };
  FreeSlots(Slot* first, Slot* last) : first_(first), last_(last) {}
  iterator begin() const { return {first_, last_}; }
  iterator end() const { return {last_, last_}; }

 private:
  Slot* first_;
  Slot* last_;
};

template <typename Pool>
auto free_slots(Pool& pool) {
  return FreeSlots(std::data(pool), std::data(pool) + std::size(pool));
}

// The lowest free slot, or null when every slot is in use.
template <typename Pool>
auto* first_free(Pool& pool) {
  auto slots = free_slots(pool);
  auto it = slots.begin();
  return it != slots.end() ? &*it : nullptr;
}

// Every slot free; nothing else in a slot is touched.
template <typename Pool>
void empty_pool(Pool&& pool) {
  for (auto& r : pool) {
    if constexpr (requires { r.active; }) {
      r.active = 0;
    } else {
      r.on = 0;
    }
  }
}

}  // namespace nova
