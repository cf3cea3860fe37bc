// update_draw_low_fliers and update_draw_low_fliers_entering: fliers that come in large and low
// over everything, roll upright, fire while they cruise, and climb away.
#include <cmath>

#include "core/modes.h"
#include "core/trig.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

constexpr int kEnteringAge = 140;

void roll(Enemy& e) {
  e.frame += e.turn;
  if (e.frame > 7) e.frame = 0;
  if (e.frame < 0) e.frame = 7;
}

void move_low_flier(Enemy& e) {
  e.age += 1;
  e.fire_clock += 1;
  if (e.x < -40 || e.x > 360 || e.y < -40) e.active = 0;  // no bottom bound
  if (e.age == 1) {
    e.vy = -4.0f;
  } else if (e.age >= 2 && e.age <= 499) {
    e.y += e.vy;
    e.vy *= 0.98;
    e.x += e.turn * (e.age < kEnteringAge ? 1.2 : 0.4);
    e.y += nova::cos(e.age * 0.026) * 0.4;
    if (e.aux > 0) e.aux -= 0.14;
    if (e.age < kEnteringAge) {
      if (FrameCounters.cycle16 == 5) roll(e);
    } else {
      // It rolls back upright and stays there.
      if (FrameCounters.cycle11 == 0 && e.frame != 0) roll(e);
      e.y -= 0.1;
    }
  } else if (e.age >= 500) {  // it climbs away
    if (e.vy < 2) e.vy += 0.003;
    e.y -= e.vy;
    e.x += e.turn * 0.3;
    if (FrameCounters.cycle16 == 5) roll(e);
  }
}

void draw_low_flier(Enemy& e) {
  select_texture(TEX_SPRITE02);
  set_enemy_preset(e, PRESET_OPAQUE);
  // It starts 72 pixels wide and shrinks to 32 as aux runs down from 20.
  const float half = 16 + e.aux;
  const float left = e.frame * 0.125f;
  set_enemy_quad_box(e.x, e.y, half, half, {left, 0.5f, left + 0.125f, 0.625f});
  shake_enemy_quad(e);
  draw_enemy_quad(e);
}

}  // namespace

void update_draw_low_fliers() {
  for (Enemy& e : EnemyPools.low_flier) {
    if (!e.active || e.age < kEnteringAge) continue;
    move_low_flier(e);
    if (e.fire_clock == 100) fire_round_bullets(FIRE_HEADING, e.x, e.y, 1.4f, 30, 1, 90);
    if (e.fire_clock > 90 && e.fire_clock < 105) e.flash = 1;
    if (e.fire_clock > 125) e.fire_clock = 0;
    draw_low_flier(e);
  }
}

// Called late in the frame, so a flier still coming in is drawn over the ship and the
// explosions; it does not fire yet.
void update_draw_low_fliers_entering() {
  for (Enemy& e : EnemyPools.low_flier) {
    if (!e.active || e.age >= kEnteringAge) continue;
    move_low_flier(e);
    draw_low_flier(e);
  }
}

}  // namespace nova
