// update_draw_weavers: fast weavers that come down in a line and weave S-curves across the
// playfield; they never fire.
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// The heading is not wrapped: it stays within the -360..719 that deg_to_rad accepts.
void weave(Enemy& e) {
  const int a = e.age;
  if (a >= 201 && a <= 312) e.heading += e.turn * 1.6;
  if (a == 313) e.heading = 0;  // straight up
  if ((a >= 451 && a <= 562) || (a >= 788 && a <= 1012)) e.heading += e.turn * 1.6;
  if (a >= 563 && a <= 787) e.heading -= e.turn * 1.6;
  if (a == 1013) e.heading = 180;
  move_along_heading(e, e.speed);
}

}  // namespace

void update_draw_weavers() {
  for (Enemy& e : EnemyPools.weaver) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.x < -32 || e.x > 352 || e.y < -32 || e.y > 512) {
      e.active = 0;
    } else {
      weave(e);
    }
    select_texture(TEX_SPRITE02);
    set_enemy_preset(e, PRESET_OPAQUE);
    set_enemy_quad_turned(e.x, e.y, e.heading, TURNED_RADIUS_32, {0.875f, 0.125f, 1.0f, 0.25f});
    shake_enemy_quad(e);
    draw_enemy_quad(e);
  }
}

}  // namespace nova
