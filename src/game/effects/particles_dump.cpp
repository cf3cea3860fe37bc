// The particle pools in the state dump: every active slot with its index and fields.
#include "core/record_list.h"
#include "core/state_dump.h"
#include "game/effects/particles.h"

namespace nova {

namespace {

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

}  // namespace nova
