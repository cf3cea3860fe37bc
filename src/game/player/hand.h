// The hand: the fist on a chain that the ship throws, and the row of items it brought home.
#pragma once
#include <array>

namespace nova {

// Angles are game degrees (0 up, 90 right). Reset by every new game to the values below.
struct HandState {
  int timer = 0;  // 0 at home, 1..99 flying out, 100..750 reeled in
  int angle = 0;
  float x = 160.0f, y = 600.0f;
  int aim = 0;
  int ready = 1;
  int aiming = 0;  // the aim arrow is shown; the ship stands still
  int down_latch = 0;
  int holding = 0;
  int cargo = 0;  // 0 none, else the kind 1..3 of the carried item
  int cargo_slot = 0;
  int kills = 0;       // enemies the hand destroyed during the current throw (the chain)
  int kill_value = 0;  // their score values summed since the last chain bonus award
};
extern HandState Hand;

constexpr int DELIVERED_ITEM_COUNT = 50;
// Cargo kinds brought home, filled from the front (0 = empty); cleared by every new game.
extern std::array<int, DELIVERED_ITEM_COUNT> DeliveredItems;

}  // namespace nova
