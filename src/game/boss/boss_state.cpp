// The boss phase's records: their storage, their reset at a new game and their state dump.
#include "core/modes.h"
#include "core/pools.h"
#include "core/record_list.h"
#include "core/state_dump.h"
#include "game/boss/boss.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/released_items.h"

namespace nova {

// Owns the storage of the boss phase's global records, restores part of them to their defaults,
// and writes them to a StateWriter. The single records are written whole, while the projectile and
// item pools are written slot by slot through a callback that lists the fields. The dumps only
// read the records. Begin and end calls have to pair up, and a field added to a record stays out
// of the dump until it is listed here too.
BossState Boss;
std::array<BossArmState, 2> BossArm;
BossPoseState BossPose;
BossWreckState BossWreck;
std::array<QuadVertex, RIBBON_VERTICES> RibbonStrip;
BossSceneState BossScene;
std::array<BossBeamRecord, BOSS_BEAM_SLOTS> BossBeam;
std::array<ChargeFlashRecord, CHARGE_FLASH_SLOTS> ChargeFlash;
std::array<CrossBulletRecord, CROSS_BULLET_SLOTS> CrossBullet;
std::array<SeekerRecord, SEEKER_SLOTS> Seeker;
std::array<Enemy, DRONE_SLOTS> Drone;
std::array<ReleasedItemRecord, RELEASED_ITEM_SLOTS> ReleasedItem;

// Assigning a fresh value brings back the member initialisers, not merely zeros. Beams, cross
// bullets, seekers, drones and released items keep their contents through this call, as do the
// counters such as BossPhaseCounter and EndingClock, so those need their own reset.
void reset_boss_records() {
  Boss = BossState{};
  BossArm = {};
  BossPose = BossPoseState{};
  BossWreck = BossWreckState{};
  RibbonStrip = {};
  BossScene = BossSceneState{};
  ChargeFlash = {};
}

namespace {

// The name is null when the point is an element of an array, as in points, since array elements
// carry no key.
void point(StateWriter& w, const char* name, const BossPoint& p) {
  w.begin_object(name);
  w.field("x", p.x);
  w.field("y", p.y);
  w.end_object();
}

void points(StateWriter& w, const char* name, const std::array<BossPoint, 4>& corners) {
  w.begin_array(name);
  for (const BossPoint& p : corners) point(w, nullptr, p);
  w.end_array();
}

// Opens an object without a name, so it must be called between begin_array and end_array, as
// dump_boss_state does.
void dump_arm(StateWriter& w, const BossArmState& a) {
  w.begin_object();
  w.field("bend", a.bend);
  w.field("angle", a.angle);
  w.field("hit_points", a.hit_points);
  w.field("flash", a.flash);
  w.field("trail_on", a.trail_on);
  w.field("swipe", a.swipe);
  w.field("swing_bend_rate", a.swing_bend_rate);
  w.field("swing_angle_rate", a.swing_angle_rate);
  w.field("strike_bend_rate", a.strike_bend_rate);
  w.field("strike_angle_rate", a.strike_angle_rate);
  point(w, "shoulder", a.shoulder);
  point(w, "elbow", a.elbow);
  point(w, "claw", a.claw);
  points(w, "upper_quad", a.upper_quad);
  points(w, "forearm_quad", a.forearm_quad);
  // The ring as flat rows of elbow x, elbow y, tip x, tip y: 100 of them.
  w.begin_array("ring");
  // Rows come out in storage order from slot 0, not by age; ring_index is written after them so
  // that the position within the ring is kept as well.
  for (const BossRingEntry& r : a.ring) {
    w.begin_array();
    w.value(r.elbow.x);
    w.value(r.elbow.y);
    w.value(r.tip.x);
    w.value(r.tip.y);
    w.end_array();
  }
  w.end_array();
  w.field("ring_index", a.ring_index);
  w.end_object();
}

void dump_boss(StateWriter& w) {
  const BossState& b = Boss;
  w.begin_object("Boss");
  w.field("x", b.x);
  w.field("y", b.y);
  w.field("draw_x", b.draw_x);
  w.field("draw_y", b.draw_y);
  w.field("frame", b.frame);
  w.field("flash", b.flash);
  w.field("shake", b.shake);
  w.field("tint", b.tint);
  w.field("alpha", b.alpha);
  w.field("fade", b.fade);
  w.field("hit_points", b.hit_points);
  w.field("core_x", b.core_x);
  w.field("core_y", b.core_y);
  w.field("vx", b.vx);
  w.field("vy", b.vy);
  w.field("lunge_vy", b.lunge_vy);
  w.field("lunge_dx", b.lunge_dx);
  w.field("return_vx", b.return_vx);
  w.field("return_vy", b.return_vy);
  w.field("rise_speed", b.rise_speed);
  w.end_object();
}

void dump_pose_and_wreck(StateWriter& w) {
  w.begin_object("BossPose");
  w.field("x", BossPose.x);
  w.field("y", BossPose.y);
  w.begin_array("bend");
  // Index 0 is the left arm and 1 the right, the order in which save_pose copies them from
  // BossArm.
  for (float v : BossPose.bend) w.value(v);
  w.end_array();
  w.begin_array("angle");
  for (float v : BossPose.angle) w.value(v);
  w.end_array();
  w.end_object();
  w.begin_object("BossWreck");
  w.field("x", BossWreck.x);
  w.field("y", BossWreck.y);
  w.field("vx", BossWreck.vx);
  w.field("vy", BossWreck.vy);
  w.field("scale", BossWreck.scale);
  w.field("rotation", BossWreck.rotation);
  w.end_object();
}

void dump_ribbon_and_scene(StateWriter& w) {
  w.begin_array("RibbonStrip");
  // The whole strip is written, whether or not its vertices were used in the last drawing.
  for (const QuadVertex& v : RibbonStrip) {
    w.begin_object();
    w.field("x", v.sx);
    w.field("y", v.sy);
    w.field("z", v.sz);
    w.field("rhw", v.rhw);
    // A long long holds a full 32-bit colour: 0xFF000000 is 4278190080, too large for a 32-bit
    // int.
    w.field("color", static_cast<long long>(v.color));
    w.end_object();
  }
  w.end_array();
  w.begin_object("BossScene");
  w.field("carrier_y", BossScene.carrier_y);
  w.field("timer_display_x", BossScene.timer_display_x);
  w.end_object();
}

}  // namespace

// The counters and the records go in as named entries, so the caller must already have an object
// open. The counters belong to the shared mode state but are dumped here, next to the records they
// drive.
void dump_boss_state(StateWriter& w) {
  w.field("BossPhaseCounter", BossPhaseCounter);
  w.field("BossTimer", BossTimer);
  w.field("EndingClock", EndingClock);
  w.field("RescueState", RescueState);
  dump_boss(w);
  w.begin_array("BossArm");
  for (const BossArmState& a : BossArm) dump_arm(w, a);
  w.end_array();
  dump_pose_and_wreck(w);
  dump_ribbon_and_scene(w);
}

// The callbacks capture the writer by reference and list only the payload; the active flag is not
// among their fields.
void dump_boss_projectile_state(StateWriter& w) {
  dump_active_slots(w, "BossBeam", BossBeam, [&](const BossBeamRecord& b) {
    w.field("speed", b.speed);
    w.field("x", b.x);
    w.field("top", b.top);
    w.field("bottom", b.bottom);
    w.field("age", b.age);
  });
  dump_active_slots(w, "ChargeFlash", ChargeFlash, [&](const ChargeFlashRecord& c) {
    w.field("x", c.x);
    w.field("y", c.y);
    w.field("vx", c.vx);
    w.field("vy", c.vy);
    w.field("age", c.age);
    w.field("kind", c.kind);
  });
  dump_active_slots(w, "CrossBullet", CrossBullet, [&](const CrossBulletRecord& c) {
    w.field("vx", c.vx);
    w.field("vy", c.vy);
    w.field("x", c.x);
    w.field("y", c.y);
    w.field("frame", c.frame);
    w.field("hit_points", c.hit_points);
  });
  dump_active_slots(w, "Seeker", Seeker, [&](const SeekerRecord& s) {
    w.field("x", s.x);
    w.field("y", s.y);
    w.field("heading", s.heading);
    w.field("turn_rate", s.turn_rate);
    w.field("turn_dir", s.turn_dir);
    w.field("home_from", s.home_from);
    w.field("home_to", s.home_to);
    w.field("age", s.age);
    w.field("frame", s.frame);
    w.field("base_speed", s.base_speed);
    w.field("speed", s.speed);
    w.field("spin", s.spin);
  });
  w.begin_array("Drone");
  // Drones are Enemy records, so they use the enemy dump and need their own loop. Empty slots are
  // skipped, and the index is passed along to tell the slots apart: with only 0 and 7 active, the
  // array has two entries, made with 0 and 7.
  for (std::size_t i = 0; i < Drone.size(); ++i) {
    if (Drone[i].active) dump_enemy_record(w, static_cast<int>(i), Drone[i]);
  }
  w.end_array();
}

// Kept apart from the projectile dump, so a caller that wants the full boss phase has to call this
// as well.
void dump_released_item_state(StateWriter& w) {
  dump_active_slots(w, "ReleasedItem", ReleasedItem, [&](const ReleasedItemRecord& r) {
    w.field("kind", r.kind);
    w.field("vx", r.vx);
    w.field("vy", r.vy);
    w.field("spin", r.spin);
    w.field("x", r.x);
    w.field("y", r.y);
    w.field("z", r.z);
    w.field("dz", r.dz);
    w.field("rotation", r.rotation);
    w.field("frame", r.frame);
    w.field("age", r.age);
  });
}

void list_boss_records(RecordList& list) {
  list.add("Boss", Boss);
  list.add("BossArm", BossArm);
  list.add("BossPose", BossPose);
  list.add("BossWreck", BossWreck);
  list.add("RibbonStrip", RibbonStrip);
  list.add("BossScene", BossScene);
  list.add("ChargeFlash", ChargeFlash);
  list.add("BossBeam", BossBeam);
  list.add("CrossBullet", CrossBullet);
  list.add("Seeker", Seeker);
  list.add("Drone", Drone);
  list.add("ReleasedItem", ReleasedItem);
}

void reset_boss_phase() {
  empty_pool(Seeker);
  empty_pool(Drone);
  empty_pool(BossBeam);
  empty_pool(CrossBullet);
  empty_pool(ReleasedItem);
  BossTimer = 0;
  BossPhaseCounter = 0;
  // What the last boss phase left in the boss's records goes too (the entry sets every one of them
  // before it is read), so two games in one run look alike frame for frame.
  reset_boss_records();
  Boss.tint = 0;
  Boss.alpha = 0;
  RescueState = 1;
  EndingClock = 0;
}

}  // namespace nova
