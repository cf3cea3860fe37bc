// update_draw_box_patrols: small patrols that fly a box-shaped path, face the ship with a
// spinning rotor on top, and fire one round bullet.
#include <cmath>
#include <cstdint>

#include "core/random.h"
#include "core/trig.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// Right, down, left, up and off to the right again; param 1 flies the mirror image.
void fly_box(Enemy& e) {
  const double side = e.param == 0 ? 1.0 : -1.0;
  // NOLINTNEXTLINE(bugprone-branch-clone): the first and the last leg both fly to the right.
  if (e.age < 250) {
    e.x += side * 1.2;
  } else if (e.age < 500) {
    e.y += 1.2;
  } else if (e.age < 700) {
    e.x -= side * 1.2;
  } else if (e.age < 950) {
    e.y -= 1.2;
  } else {
    e.x += side * 1.2;
  }
}

// The rotor is see-through on two opposite corners.
void tint_rotor() {
  static constexpr std::uint32_t alpha[4] = {200, 150, 200, 150};
  for (int k = 0; k < 4; ++k) QuadBatch[k].color = alpha[k] << 24 | 0x00FFFFFFu;
}

void draw_box_patrol(Enemy& e) {
  select_texture(TEX_SPRITE02);
  set_enemy_preset(e, PRESET_ALPHA);
  const auto radius = static_cast<float>(22.627 + e.aux);
  const ShakeOffset jitter = draw_shared_shake(e);
  set_enemy_quad_turned(e.x, e.y, e.heading, radius, {0.75f, 0.125f, 0.875f, 0.25f});
  move_enemy_quad(jitter);
  draw_enemy_quad(e, false);
  set_enemy_quad_turned(e.x, e.y, e.speed, radius, {0.625f, 0.125f, 0.75f, 0.25f});
  tint_rotor();
  move_enemy_quad(jitter);
  draw_enemy_quad(e);
}

}  // namespace

void update_draw_box_patrols() {
  for (Enemy& e : EnemyPools.box_patrol) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.x < -32 || e.x > 352 || e.y < -32 || e.y > 512) {
      e.active = 0;
    } else {
      fly_box(e);
      const double dx = e.x - Player.x, dy = e.y - Player.y;
      e.heading = static_cast<float>(360 - rad_to_deg(nova::atan2(dx, dy)));  // it faces the ship
      e.speed += 20;                                                          // the rotor's spin angle
      if (e.speed > 359) e.speed -= 360;
      e.aux += nova::cos(e.age * 0.02) * 0.02;  // a slow breathing of its size
    }
    // fire_clock is never reset: a box patrol fires once.
    if (e.fire_clock == 250) fire_round_bullets(FIRE_AIMED, e.x, e.y, 1.4f, 10, 1, 0);
    flash_around(e, e.fire_clock, 250);
    draw_box_patrol(e);
  }
}

}  // namespace nova
