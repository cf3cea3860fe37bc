// update_draw_missile_ships: slow heavy ships that sink down the playfield beating their wings
// and launch a homing missile every 1401 frames.
#include <cmath>
#include <cstdint>

#include "core/trig.h"
#include "game/effects/homing_missiles.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// Opaque grey: the wings darken as they fold.
std::uint32_t wing_colour(double w) {
  int c = static_cast<int>(255 + 15 * w);
  if (c < 0) c = 0;
  if (c > 255) c = 255;
  const auto g = static_cast<std::uint32_t>(c);
  return 0xFF000000u | g << 16 | g << 8 | g;
}

void draw_missile_ship(Enemy& e) {
  set_enemy_preset(e, PRESET_ALPHA);
  const ShakeOffset jitter = draw_shared_shake(e);
  set_enemy_quad_box(e.x, e.y, 16, 32, {0.625f, 0.25f, 0.75f, 0.5f});
  move_enemy_quad(jitter);
  draw_enemy_quad(e, false);
  const double w = nova::sin(e.age * 0.02) * 8;
  set_enemy_quad_rect(static_cast<float>(e.x - 36 - w), e.y - 32, static_cast<float>(e.x + 36 + w), e.y + 32,
                      {0.75f, 0.25f, 1.0f, 0.5f}, wing_colour(w));
  move_enemy_quad(jitter);
  draw_enemy_quad(e);
}

}  // namespace

void update_draw_missile_ships() {
  select_texture(TEX_SPRITE02);
  for (Enemy& e : EnemyPools.missile_ship) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.y <= 520) {
      e.x += e.vx;
      e.y += e.vy;
    } else {
      e.active = 0;
    }
    if (e.fire_clock == 500) {
      // Its first missile leaves downward, the later ones upward (it has sunk low by then).
      const float angle = e.age < 600 ? 180.0f : 0.0f;
      spawn_homing_missile(e.x, e.y + 20, angle, 0.8f, -1, 100, 900, 0.7f);
    }
    flash_around(e, e.fire_clock, 500);
    if (e.fire_clock > 1400) e.fire_clock = 0;
    draw_missile_ship(e);
  }
}

}  // namespace nova
