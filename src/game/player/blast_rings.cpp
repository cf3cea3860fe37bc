// The blast-ring pool: spawn_blast_ring and draw_blast_rings.
#include "game/player/blast_rings.h"
#include "core/pools.h"
#include "core/record_list.h"

#include "audio/sound.h"
#include "core/state_dump.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/player_ops.h"
#include "game/stage/enemy.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

// Shows rings that widen and fade around a fixed centre. Spawning claims the first free slot;
// drawing also advances the age, so the number of draw calls sets a ring's lifetime. The dump only
// reads the pool.
std::array<BlastRingRecord, BLAST_RING_SLOTS> BlastRing;

void spawn_blast_ring(float x, float y) {
  for (BlastRingRecord& r : free_slots(BlastRing)) {
    r.on = 1;
    r.x = x;
    r.y = y;
    r.age = 0;
    if (sound_enabled) trigger_sound(SOUND_BAKUB, 0, sound_pan(x));
    return;
  }
}

// A ring grows by 1.6 px of half-size per frame to about 204 px and fades out over 128 frames.
void draw_blast_rings() {
  constexpr UvRect kRing{0.754f, 0.879f, 0.871f, 0.996f};
  select_texture(TEX_SPRITE01);
  set_render_preset(PRESET_ADD_LINEAR);
  for (BlastRingRecord& r : BlastRing) {
    if (!r.on) continue;
    r.age += 2;
    // Ages are even, so the last one drawn is 254, with half-size 203.2 and grey level 1. The next
    // call reaches 256 and frees the slot before the level could turn negative and wrap to bright.
    if (r.age > 255) {
      r.on = 0;
      continue;
    }
    const double h = r.age * 0.8;
    set_enemy_quad_rect(static_cast<float>(r.x - h), static_cast<float>(r.y - h), static_cast<float>(r.x + h),
                        static_cast<float>(r.y + h), kRing, grey_level(255 - r.age));
    draw_quad();
  }
}

void dump_blast_ring_state(StateWriter& w) {
  // The first callback picks the slots to write, the second writes their fields.
  dump_slots(
      w, "BlastRing", BlastRing, [](const BlastRingRecord& r) { return r.on != 0; },
      [&](const BlastRingRecord& r) {
        w.field("on", r.on);
        w.field("x", r.x);
        w.field("y", r.y);
        w.field("age", r.age);
      });
}

void list_blast_ring_records(RecordList& list) { list.add("BlastRing", BlastRing); }

}  // namespace nova
