// The blast-ring pool and its spawn (the rings are drawn by draw_blast_rings with the bomb).
#include "game/player/blast_rings.h"

#include "audio/sound.h"
#include "core/state_dump.h"

namespace nova {

std::array<BlastRingRecord, BLAST_RING_SLOTS> BlastRing;

void spawn_blast_ring(float x, float y) {
  for (BlastRingRecord& r : BlastRing) {
    if (r.on) continue;
    r.on = 1;
    r.x = x;
    r.y = y;
    r.age = 0;
    if (sound_enabled) trigger_sound(SOUND_BAKUB, 0, sound_pan(x));
    return;
  }
}

void dump_blast_ring_state(StateWriter& w) {
  dump_slots(
      w, "BlastRing", BlastRing, [](const BlastRingRecord& r) { return r.on != 0; },
      [&](const BlastRingRecord& r) {
        w.field("on", r.on);
        w.field("x", r.x);
        w.field("y", r.y);
        w.field("age", r.age);
      });
}

}  // namespace nova
