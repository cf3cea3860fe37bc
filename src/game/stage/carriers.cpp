// update_draw_carriers: the slow carriers with the riders on their backs, both copied as 2D
// pictures; a rider whose carrier is gone lifts off, hovers and dives.
#include <cmath>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/blit.h"
#include "render/display.h"

namespace nova {

namespace {

constexpr int kSpritePicture = 12;  // "graph\sprite2d01.gfx"

// Copies src onto the back buffer at dst (same size), both cut where dst leaves the playfield.
// A flashing enemy is copied twice with the brightening raster operation instead.
void copy_enemy_picture(Enemy& e, Rect dst, Rect src) {
  if (e.shake > 0) {
    e.shake -= 1;
    const int dx = rand_int(-3, 3);
    const int dy = rand_int(-3, 3);
    dst.left += dx;
    dst.right += dx;
    dst.top += dy;
    dst.bottom += dy;
  }
  clip_sprite_to_playfield(dst, src);
  Surface* target = back_buffer();
  const Surface* sprites = picture_surface(kSpritePicture);
  if (e.flash) {
    blt(target, dst, sprites, src, true, true);
    blt(target, dst, sprites, src, true, true);
    e.flash = 0;
  } else {
    blt_fast(target, dst.left, dst.top, sprites, src, true);
  }
}

Rect centred(const Enemy& e, int w, int h) {
  return {static_cast<int>(e.x - w), static_cast<int>(e.y - h), static_cast<int>(e.x + w), static_cast<int>(e.y + h)};
}

bool outside_carrier_bounds(const Enemy& e) { return e.x < -48 || e.x > 368 || e.y > 528; }

void update_carrier(Enemy& e) {
  e.age += 1;
  e.fire_clock += 1;
  if (outside_carrier_bounds(e)) {
    e.active = 0;
  } else {
    if (e.age < 250) {
      e.vy = 0.6f;
    } else if (e.age < 350) {
      e.vy = 0.3f;
    } else if (e.age < 400) {
      e.vy = 0.1f;
    } else if (e.age == 400) {
      e.vy = 0.004f;
    } else if (e.age >= 2501) {
      e.vy = 0.4f;
    }
    if ((e.age >= 501 && e.age <= 1249) || (e.age >= 1751 && e.age <= 2499)) {
      // It follows the ship sideways.
      e.vx = std::fabs(e.x - Player.x) <= 1 ? 0.0f : static_cast<float>(0.004 * (Player.x - e.x));
    } else if (e.age == 2500) {
      if (e.x > Player.x + 1) {
        e.vx = -0.1f;
      } else if (e.x < Player.x - 1) {
        e.vx = 0.1f;
      } else {
        e.vx = 0.0f;
      }
    } else if (e.age < 2500) {
      e.vx = 0.0f;
    }
  }
  e.x += e.vx;  // also on the frame it leaves
  e.y += e.vy;
  // fire_clock is never reset: two volleys in a carrier's life.
  if (e.fire_clock == 450 || e.fire_clock == 1500) {
    for (int heading : {90, 70, 110}) {
      fire_carrier_bombs(FIRE_HEADING, e.x, e.y + 35, 0.6f, 0, 1, heading);
    }
  }
  copy_enemy_picture(e, centred(e, 32, 48), {0, 64, 64, 160});
}

constexpr Rect kRiderFrames[7] = {
    {192, 64, 256, 128}, {64, 64, 128, 128},   {128, 64, 192, 128},  {192, 128, 256, 192},
    {64, 128, 128, 192}, {128, 128, 192, 192}, {192, 192, 256, 256},
};

void update_rider(Enemy& e, const Enemy& carrier) {
  e.age += 1;
  e.fire_clock += 1;
  if (outside_carrier_bounds(e)) e.active = 0;
  if (!carrier.active && e.age < 2500) e.age = 2500;  // its carrier is gone: it takes off
  if (e.age < 2500) {                                 // riding
    e.x = carrier.x;
    e.y = carrier.y - 32;
    e.vx = 0.0f;
    e.vy = 0.0f;
    e.frame = 0;
    if (e.age > 1250 && e.age < 1750 && FrameCounters.cycle11 < 5) e.y -= 2;  // it jolts
  } else if (e.age < 2750) {                                                  // lifting off
    e.vy = -0.06f;
    if (FrameCounters.cycle26 == 12 && e.frame < 5) e.frame += 1;
  } else if (e.age < 3750) {  // hovering
    e.vy = 0.0f;
    e.vx = static_cast<float>(nova::cos(e.age * 0.02) * 0.7);
  } else if (e.age < 3850) {  // diving
    e.vx = static_cast<float>(nova::cos(e.age * 0.02) * 0.2);
    e.vy = static_cast<float>(nova::sin(e.age * 0.012) * 1.8);
    if (e.age >= 3801) e.frame = 6;
  }
  e.x += e.vx;
  e.y += e.vy;

  if (e.age >= 1251 && e.age <= 1749 && FrameCounters.cycle51 == 15) {
    fire_round_bullets(FIRE_AIMED, e.x - 10, e.y + 5, 0.6f, 100, 1, 0);
    fire_round_bullets(FIRE_AIMED, e.x + 10, e.y + 5, 0.6f, 100, 1, 0);
  }
  if (e.age >= 2751 && e.age <= 3749 && FrameCounters.cycle26 == 20) {
    // A fan that sweeps back and forth below it.
    const int h = static_cast<int>((FrameCounters.pulse - 128) * 0.3 + 90);
    fire_kind_bullets(FIRE_HEADING, e.x - 10, e.y + 12, 1.6f, 0, 1, h, 1);
    fire_kind_bullets(FIRE_HEADING, e.x + 10, e.y + 12, 1.6f, 0, 1, h, 1);
  }
  const int frame = e.frame >= 0 && e.frame < 7 ? e.frame : 0;
  copy_enemy_picture(e, centred(e, 32, 32), kRiderFrames[frame]);
}

}  // namespace

void update_draw_carriers() {
  for (Enemy& e : EnemyPools.carrier) {
    if (e.active) update_carrier(e);
  }
  for (std::size_t k = 0; k < EnemyPools.carrier_rider.size(); ++k) {
    Enemy& rider = EnemyPools.carrier_rider[k];
    if (rider.active) update_rider(rider, EnemyPools.carrier[k]);
  }
}

}  // namespace nova
