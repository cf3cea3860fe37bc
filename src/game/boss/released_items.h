// The delivered items thrown back out in the boss phase: sprites that fly, spin and fall.
#pragma once
#include <array>

namespace nova {

class StateWriter;

struct ReleasedItemRecord {
  int active = 0;
  int kind = 0;  // 0..12
  float vx = 0, vy = 0;
  float spin = 0;  // degrees per frame
  float x = 0, y = 0;
  float z = 0;  // a height: below 0 drawn under the other sprites, above 0 over them
  float dz = 0;
  float rotation = 0;  // degrees
  int frame = 0;       // 0..7
  int age = 0;
};
// Emptied by each new game and at boss-phase entry.
constexpr int RELEASED_ITEM_SLOTS = 80;
extern std::array<ReleasedItemRecord, RELEASED_ITEM_SLOTS> ReleasedItem;

void dump_released_item_state(StateWriter& w);

}  // namespace nova
