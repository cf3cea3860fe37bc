// update_draw_spin_turrets: turrets on the ground that ride the scroll, slowly turn a pulsing
// base and fire a round bullet at the ship every 276 frames.
#include <cmath>

#include "core/trig.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

void draw_spin_turret(Enemy& e) {
  select_texture(TEX_SPRITE02);
  set_enemy_preset(e, PRESET_OPAQUE);
  const ShakeOffset jitter = draw_shared_shake(e);
  const auto radius = static_cast<float>(nova::cos(e.age * 0.06) * 3 + 28.627);  // it pulses
  set_enemy_quad_turned(e.x, e.y, e.heading, radius, {0.375f, 0.875f, 0.5f, 1.0f});
  move_enemy_quad(jitter);
  draw_enemy_quad(e, false);
  set_enemy_quad_rect(e.x - 16, e.y - 14, e.x + 16, e.y + 18, {0.25f, 0.875f, 0.375f, 1.0f});
  move_enemy_quad(jitter);
  draw_enemy_quad(e);
}

}  // namespace

void update_draw_spin_turrets() {
  for (Enemy& e : EnemyPools.spin_turret) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    e.heading += 0.16;
    if (e.heading >= 360) e.heading -= 360;
    if (e.x < -32 || e.x > 352 || e.y > 512) {
      e.active = 0;
    } else if (Player.life > 0) {
      e.x += e.vx;  // vy is the scroll speed taken at the spawn: it rides the ground
      e.y += e.vy;
    }
    if (e.fire_clock == 250) fire_round_bullets(FIRE_AIMED, e.x, e.y, 0.6f, 0, 1, 0);
    flash_around(e, e.fire_clock, 250);
    if (e.fire_clock > 275) e.fire_clock = 0;
    draw_spin_turret(e);
  }
}

}  // namespace nova
