// The loss sequence's clock and its records in the state dump.
#include "game/player/loss.h"
#include "core/pools.h"
#include "core/record_list.h"

#include "core/state_dump.h"

namespace nova {

// Holds the clock that the loss sequence runs on and writes the sequence's state into the dump.
// The clock and the spin angle go out first, then the three wreck pools through one shared slot
// filter, and last the banner, which is asked for at dump time.
int LossTimer = 0;

namespace {

void dump_wreck_pool(StateWriter& w, const char* name, const std::array<WreckParticle, WRECK_SLOTS>& pool) {
  dump_slots(
      w, name, pool, [](const WreckParticle& p) { return p.on != 0; },
      [&](const WreckParticle& p) {
        w.field("on", p.on);
        w.field("x", p.x);
        w.field("y", p.y);
        w.field("vx", p.vx);
        w.field("vy", p.vy);
        w.field("age", p.age);
      });
}

}  // namespace

void dump_loss_state(StateWriter& w) {
  w.field("LossTimer", LossTimer);
  w.field("loss_spin_angle", loss_spin_angle);
  dump_wreck_pool(w, "WreckFire", WreckFire);
  dump_wreck_pool(w, "WreckSmoke", WreckSmoke);
  dump_wreck_pool(w, "WreckDebris", WreckDebris);
  // Taken once by value, so the five fields below describe the same moment.
  const GameOverBanner b = game_over_banner();
  w.begin_object("GameOverBanner");
  w.field("shown", b.shown);
  w.field("texture_slot", b.texture_slot);
  w.field("alpha", b.alpha);
  w.field("inset", b.inset);
  w.field("prompt", b.prompt);
  w.end_object();
}

void list_loss_records(RecordList& list) {
  list.add("LossTimer", LossTimer);
  list.add("WreckFire", WreckFire);
  list.add("WreckSmoke", WreckSmoke);
  list.add("WreckDebris", WreckDebris);
  list.add("loss_spin_angle", loss_spin_angle);
}

void reset_loss_sequence() {
  empty_pool(WreckFire);
  empty_pool(WreckSmoke);
  empty_pool(WreckDebris);
  LossTimer = 0;
  loss_spin_angle = 0;
}

}  // namespace nova
