// update_draw_gunships: gunships that sweep in from a side, stop, drop one homing bomb, reverse
// and fall away, firing two straight streams downward all the while.
#include "core/modes.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

void sweep(Enemy& e) {
  if (e.age < 260) e.vx -= 0.007;  // slows to a stop and starts back
  if (e.age > 400 && e.age < 550) {
    e.vx -= 0.0024;
    e.vy += 0.0024;
  }
  e.x += e.turn * e.vx;
  e.y += e.vy;
}

}  // namespace

void update_draw_gunships() {
  for (Enemy& e : EnemyPools.gunship) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    // It enters far off the side, so it may leave only once it is in the lower half.
    if (e.y > 240 && (e.x < -64 || e.x > 384 || e.y > 512)) e.active = 0;
    if (e.active) sweep(e);
    // fire_clock is never reset: one homing bomb in a gunship's life.
    if (e.fire_clock == 260) drop_homing_bomb(e.x, e.y + 16);
    flash_around(e, e.fire_clock, 260);
    if (FrameCounters.cycle101 == 0) {
      fire_kind_bullets(FIRE_HEADING, e.x - 16, e.y + 10, 1.6f, 0, 1, 90, 1);
      fire_kind_bullets(FIRE_HEADING, e.x + 16, e.y + 10, 1.6f, 0, 1, 90, 1);
    }

    select_texture(TEX_SPRITE02);
    set_enemy_preset(e, PRESET_OPAQUE);
    set_enemy_quad_box(e.x, e.y, 32, 16, {0.75f, 0.875f, 1.0f, 1.0f});
    shake_enemy_quad(e);
    draw_enemy_quad_one_copy(e);
  }
}

}  // namespace nova
