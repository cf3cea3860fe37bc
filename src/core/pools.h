// Pools: fixed arrays of records scanned in slot order. A record is in use while its flag is set
// (`active`, or `on` in the pools that name it so); a spawn takes the lowest free slot and is
// dropped when there is none.
#pragma once
#include <ranges>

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
// the loop fills is never handed out twice.
template <typename Pool>
auto free_slots(Pool& pool) {
  return std::views::filter(pool, [](const auto& r) { return !in_use(r); });
}

// The lowest free slot, or null when every slot is in use.
template <typename Pool>
auto* first_free(Pool& pool) {
  for (auto& r : free_slots(pool)) return &r;
  return static_cast<std::ranges::range_value_t<Pool>*>(nullptr);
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
