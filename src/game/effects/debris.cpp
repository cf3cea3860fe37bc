// Debris of destroyed enemies and the ship: the pool, spawn_debris and update_draw_debris.
#include <cmath>

#include "core/modes.h"
#include "core/pools.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/effects_ops.h"
#include "game/effects/particles.h"
#include "game/effects/sprite_drawing.h"

namespace nova {

// A fixed pool of pieces that fly straight out in random directions; one frame counter per piece
// picks its picture and also ends its life, which frees the slot.
std::array<DebrisRecord, DEBRIS_SLOTS> Debris;

namespace {

// Five counter values share a picture, so 12 gives the third cell; the last also covers 30.
Rect debris_cell(int frame) {
  if (frame <= 4) return {208, 0, 224, 16};
  if (frame <= 9) return {224, 0, 240, 16};
  if (frame <= 14) return {240, 0, 256, 16};
  if (frame <= 19) return {192, 16, 208, 32};
  if (frame <= 24) return {208, 16, 224, 32};
  return {224, 16, 240, 32};
}

}  // namespace

void spawn_debris(float x, float y, int count) {
  int made = 0;
  for (DebrisRecord& d : free_slots(Debris)) {
    const int a = rand_int(0, 359);
    const float speed = static_cast<float>(rand_float(0.2f, 0.7f));
    const double r = deg_to_rad(a);
    d.vx = static_cast<float>(nova::cos(r) * speed);
    d.vy = static_cast<float>(nova::sin(r) * speed);
    d.active = 1;
    d.x = x;
    d.y = y;
    d.frame = 0;
    // Compared only after each one is made: a count of 0 still makes one.
    made += 1;
    if (made >= count) return;
  }
}

void update_draw_debris() {
  for (DebrisRecord& d : Debris) {
    if (!d.active) continue;
    d.x += d.vx;
    d.y += d.vy;
    // Random steps stagger the lifetimes: passing 30 takes 7 steps at the fastest, 31 at the
    // slowest.
    if (FrameCounters.cycle11 == 1) d.frame += rand_int(1, 5);
    if (d.frame > 30) {
      d.active = 0;
      continue;
    }
    blit_sprite_clipped(d.x, d.y, 8, 8, debris_cell(d.frame), COPY_FAST);
  }
  // Outside the loop, so shot sparks advance once per call even with no debris active.
  update_draw_shot_sparks();
}

}  // namespace nova
