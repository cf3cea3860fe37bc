// The hand: the fist on a chain that the ship throws, its trail, and the items it brought home.
#pragma once
#include <array>

namespace nova {

class RecordList;

class StateWriter;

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

constexpr int HAND_TRAIL_LENGTH = 100;
constexpr int HAND_TRAIL_TAPS = 10;
constexpr float HAND_TRAIL_START_X = 160.0f;  // the ship's start position
constexpr float HAND_TRAIL_START_Y = 650.0f;

constexpr std::array<float, HAND_TRAIL_LENGTH> hand_trail_filled(float v) {
  std::array<float, HAND_TRAIL_LENGTH> a{};
  for (float& e : a) e = v;
  return a;
}

// Three rings of positions and angles: every frame the head advances and records the flying
// hand, or the ship and its aim. The after-images read them through the taps, 5, 10, .. places
// behind the head; only the first five taps are drawn. Reset by every new game to the values
// below (the angles are left as they are).
struct HandTrailState {
  std::array<float, HAND_TRAIL_LENGTH> x = hand_trail_filled(HAND_TRAIL_START_X);
  std::array<float, HAND_TRAIL_LENGTH> y = hand_trail_filled(HAND_TRAIL_START_Y);
  std::array<int, HAND_TRAIL_LENGTH> angle{};
  int head = HAND_TRAIL_LENGTH - 1;
  std::array<int, HAND_TRAIL_TAPS> tap = {99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
};
extern HandTrailState HandTrail;

constexpr int DELIVERED_ITEM_COUNT = 50;
// Cargo kinds brought home, filled from the front (0 = empty); cleared by every new game.
extern std::array<int, DELIVERED_ITEM_COUNT> DeliveredItems;

constexpr int RARE_ITEM_COUNT = 20;  // entries 0..5 are used, one per rare item
// Set when a rare item is delivered (entry 0 also when the boss item is grabbed); the game-over
// screen adds them to the collection when the game ends well. Cleared by every new game.
extern std::array<int, RARE_ITEM_COUNT> RareItems;

// QuadBatch corners of the hand's figure (the aim arrow, the fist and its after-images): the
// square centred 30 px from (x, y) along `angle`, its corners `size` px from that centre in the
// directions angle + 315, + 45, + 135, + 225, so its top edge faces along `angle`.
void set_hand_figure(double x, double y, int angle, double size);

// The carried item over the ship: its icon and the label above it (the boss phase's grab shows
// it the same way).
void draw_carried_item();

// The trail and the rare items into the state dump (the Hand record and the delivered row are
// written with the score).
void dump_hand_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_hand_records(RecordList& list);

// A new game: the hand ready at the ship with no chain, no cargo and its trail gathered at the
// ship's start; no item delivered or rare. Needs the ship placed first.
void ready_hand_for_new_game();

}  // namespace nova
