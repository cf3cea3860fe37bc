// The particle pools: their records in the list of the world and the state dump, and the new game
// that empties every effect pool.
#include "core/pools.h"
#include "core/record_list.h"
#include "core/state_dump.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"

namespace nova {

namespace {

// Writes the live particles to the state dump, pool by pool, in a fixed order. Each pool passes
// its name and a callback that writes one record's fields through the shared writer. The four
// pools with a velocity begin with the same four fields, written by this template because their
// record types have no common base.
template <typename Record>
void moving_fields(StateWriter& w, const Record& r) {
  w.field("vx", r.vx);
  w.field("vy", r.vy);
  w.field("x", r.x);
  w.field("y", r.y);
}

}  // namespace

void dump_particles_state(StateWriter& w) {
  dump_active_slots(w, "Spark", Spark, [&](const SparkRecord& s) {
    moving_fields(w, s);
    w.field("age", s.age);
  });
  dump_active_slots(w, "Debris", Debris, [&](const DebrisRecord& d) {
    moving_fields(w, d);
    w.field("frame", d.frame);
  });
  // Shot sparks and item bursts stay where they were spawned; their records have no vx or vy, so
  // the template would not compile for them.
  dump_active_slots(w, "ShotSpark", ShotSpark, [&](const ShotSparkRecord& s) {
    w.field("x", s.x);
    w.field("y", s.y);
    w.field("frame", s.frame);
  });
  dump_active_slots(w, "ItemBurst", ItemBurst, [&](const ItemBurstRecord& b) {
    w.field("x", b.x);
    w.field("y", b.y);
    w.field("frame", b.frame);
  });
  dump_active_slots(w, "BossSpark", BossSpark, [&](const BossSparkRecord& s) {
    moving_fields(w, s);
    w.field("angle", s.angle);
    w.field("size", s.size);
    w.field("age", s.age);
  });
  dump_active_slots(w, "Smoke", Smoke, [&](const SmokeRecord& s) {
    moving_fields(w, s);
    w.field("angle", s.angle);
    w.field("size", s.size);
    w.field("age", s.age);
  });
}

void list_particle_records(RecordList& list) {
  list.add("Spark", Spark);
  list.add("Debris", Debris);
  list.add("ShotSpark", ShotSpark);
  list.add("ItemBurst", ItemBurst);
  list.add("BossSpark", BossSpark);
  list.add("Smoke", Smoke);
}

void empty_effect_pools() {
  empty_pool(HomingMissile);
  empty_pool(Explosion);
  empty_pool(ShotSpark);
  empty_pool(ItemBurst);
  empty_pool(Debris);
  empty_pool(BossSpark);
  empty_pool(Spark);
  // Not the large explosions and the smoke: the boss phase's entry clears those, before anything
  // can spawn into them again.
}

}  // namespace nova
