// The hand's records (the hand, its trail, the delivered and the rare items) and their dump.
#include "game/player/hand.h"
#include "core/record_list.h"
#include "game/player/player.h"

#include "core/state_dump.h"

namespace nova {

HandState Hand;
HandTrailState HandTrail;
std::array<int, DELIVERED_ITEM_COUNT> DeliveredItems{};
std::array<int, RARE_ITEM_COUNT> RareItems{};

namespace {

// An array of ints or floats, each written as its own field type writes it.
template <typename Array>
void dump_numbers(StateWriter& w, const char* name, const Array& values) {
  w.begin_array(name);
  for (const auto v : values) w.field(nullptr, v);
  w.end_array();
}

}  // namespace

void dump_hand_state(StateWriter& w) {
  const HandTrailState& t = HandTrail;
  w.begin_object("HandTrail");
  w.field("head", t.head);
  dump_numbers(w, "tap", t.tap);
  dump_numbers(w, "x", t.x);
  dump_numbers(w, "y", t.y);
  dump_numbers(w, "angle", t.angle);
  w.end_object();
  dump_numbers(w, "RareItems", RareItems);
}

void list_hand_records(RecordList& list) {
  list.add("Hand", Hand);
  list.add("HandTrail", HandTrail);
  list.add("DeliveredItems", DeliveredItems);
  list.add("RareItems", RareItems);
}

void ready_hand_for_new_game() {
  HandTrail.tap.fill(99);
  HandTrail.x.fill(HAND_TRAIL_START_X);
  HandTrail.y.fill(HAND_TRAIL_START_Y);
  HandTrail.angle.fill(0);  // not only the position: no after-image keeps the last game's turn
  HandTrail.head = 99;
  RareItems.fill(0);
  DeliveredItems.fill(0);
  Hand.ready = 1;
  Hand.aim = 0;
  Hand.x = Player.x;
  Hand.y = 600.0f;
  Hand.aiming = 0;
  Hand.timer = 0;
  Hand.angle = 0;
  Hand.holding = 0;
  Hand.cargo = 0;
  Hand.kills = 0;
  Hand.kill_value = 0;
  Hand.cargo_slot = 0;
  Hand.down_latch = 0;
}

}  // namespace nova
