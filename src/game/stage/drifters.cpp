// update_draw_drifters: slow drifters that cross the playfield and fire a wide fan of three
// aimed bullets.
#include "core/modes.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

void update_draw_drifters() {
  for (Enemy& e : EnemyPools.drifter) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.x < -32 || e.x > 352 || e.y > 512) {
      e.active = 0;
    } else {
      e.x += e.vx;
      e.y += e.vy;
    }
    if (e.fire_clock == 250) fire_kind_bullets(FIRE_AIMED, e.x, e.y, 0.8f, 80, 3, 0, 1);
    flash_around(e, e.fire_clock, 250);
    if (e.fire_clock > 600) e.fire_clock = 0;

    select_texture(TEX_SPRITE02);
    set_enemy_preset(e, PRESET_OPAQUE);
    const float bob = FrameCounters.cycle26 < 12 ? 1.0f : 0.0f;  // it hovers up and down
    const UvRect picture = e.vx <= 0 ? UvRect{0.375f, 0.375f, 0.5f, 0.5f} : UvRect{0.5f, 0.375f, 0.625f, 0.5f};
    set_enemy_quad_box(e.x, e.y - bob, 16, 16, picture);
    shake_enemy_quad(e);
    draw_enemy_quad(e);
  }
}

}  // namespace nova
