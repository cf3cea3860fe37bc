// The ship's, the shots' and the hand's records in the state dump, under the names the game uses.
#include "core/pools.h"
#include "core/record_list.h"
#include "core/state_dump.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/shots.h"

namespace nova {

namespace {

// Writes the player subsystem's globals into the state dump and only reads them. dump_player_state
// sets the order of the records: ship, shots, scenery, then score and hand. Single records open
// and close their own object, while the pools go through dump_slots with a test that tells which
// slots are in use and a writer for the fields of one slot.
void dump_sub_shot(StateWriter& w, const char* name, const SubShot& s) {
  w.begin_object(name);
  w.field("on", s.on);
  w.field("x", s.x);
  w.field("y", s.y);
  w.end_object();
}

void dump_ship(StateWriter& w) {
  const PlayerState& p = Player;
  w.begin_object("Player");
  w.field("x", p.x);
  w.field("y", p.y);
  w.field("zoom", p.zoom);
  w.field("life", p.life);
  w.field("controls_enabled", p.controls_enabled);
  w.field("deliveries", p.deliveries);
  w.field("hurt", p.hurt);
  w.field("hurt_frame", p.hurt_frame);
  w.field("frame_u0", p.frame_u0);
  w.field("frame_u1", p.frame_u1);
  w.field("frame_v0", p.frame_v0);
  w.field("frame_v1", p.frame_v1);
  w.end_object();
}

void dump_shots(StateWriter& w) {
  w.field("shot_fire_timer", shot_fire_timer);
  // A volley is in use while live is at least 1. Its three sub-shots are then written together,
  // even those whose own on is 0, so a reader of the dump has to look at each on flag.
  dump_slots(
      w, "PlayerShot", PlayerShot, [](const PlayerShotVolley& v) { return v.live >= 1; },
      [&](const PlayerShotVolley& v) {
        w.field("live", v.live);
        dump_sub_shot(w, "left", v.left);
        dump_sub_shot(w, "right", v.right);
        dump_sub_shot(w, "centre", v.centre);
      });
  // The on flag serves as the filter here and is not written itself.
  dump_slots(
      w, "MuzzleSpark", MuzzleSpark, [](const MuzzleSparkRecord& s) { return s.on != 0; },
      [&](const MuzzleSparkRecord& s) {
        w.field("x", s.x);
        w.field("y", s.y);
        w.field("vx", s.vx);
        w.field("vy", s.vy);
        w.field("age", s.age);
      });
}

void dump_hand(StateWriter& w) {
  const HandState& h = Hand;
  w.begin_object("Hand");
  w.field("timer", h.timer);
  w.field("angle", h.angle);
  w.field("x", h.x);
  w.field("y", h.y);
  w.field("aim", h.aim);
  w.field("ready", h.ready);
  w.field("aiming", h.aiming);
  w.field("down_latch", h.down_latch);
  w.field("holding", h.holding);
  w.field("cargo", h.cargo);
  w.field("cargo_slot", h.cargo_slot);
  w.field("kills", h.kills);
  w.field("kill_value", h.kill_value);
  w.end_object();
  // The row is filled from the front; it ends at the first empty entry.
  w.begin_array("DeliveredItems");
  for (int kind : DeliveredItems) {
    if (kind == 0) break;
    w.value(static_cast<long long>(kind));
  }
  w.end_array();
}

}  // namespace

void dump_player_state(StateWriter& w) {
  dump_ship(w);
  dump_shots(w);
}

void dump_hand_and_deliveries(StateWriter& w) { dump_hand(w); }

void list_player_records(RecordList& list) {
  list.add("Player", Player);
  list.add("PlayerShot", PlayerShot);
  list.add("MuzzleSpark", MuzzleSpark);
  list.add("shot_fire_timer", shot_fire_timer);
}

void place_ship_for_new_game() {
  Player.life = 10;
  Player.x = 160.0f;
  Player.y = 650.0f;
  Player.zoom = 120.0f;
  Player.controls_enabled = 0;
  Player.hurt = 0;
  Player.hurt_frame = 0;
  Player.deliveries = 0;
  // The ship's picture cell too: a new game shows the ship as a fresh program does.
  const PlayerState start;
  Player.frame_u0 = start.frame_u0;
  Player.frame_u1 = start.frame_u1;
  Player.frame_v0 = start.frame_v0;
  Player.frame_v1 = start.frame_v1;
}

void empty_player_shots() {
  for (PlayerShotVolley& v : PlayerShot) v.live = 0;
  empty_pool(MuzzleSpark);
  shot_fire_timer = 0;
}

}  // namespace nova
