// update_draw_ground_guns: guns riding on the scrolling ground, one aimed round bullet every 276
// frames.
#include "core/modes.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

constexpr UvRect kGroundGunFrames[5] = {
    {0.0f, 0.125f, 0.1875f, 0.3125f}, {0.1875f, 0.125f, 0.375f, 0.3125f}, {0.375f, 0.125f, 0.5625f, 0.3125f},
    {0.0f, 0.3125f, 0.1875f, 0.5f},   {0.1875f, 0.3125f, 0.375f, 0.5f},
};

}  // namespace

void update_draw_ground_guns() {
  for (Enemy& e : EnemyPools.ground_gun) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.x < -32 || e.x > 352 || e.y > 512) {
      e.active = 0;
    } else if (Player.life > 0) {
      // vy is the scroll speed taken at the spawn: the gun moves with the ground.
      e.x += e.vx;
      e.y += e.vy;
      if (FrameCounters.cycle11 == 5) {
        e.frame += 1;
        if (e.frame > 4) e.frame = 0;
      }
    }
    if (e.fire_clock == 250) fire_round_bullets(FIRE_AIMED, e.x, e.y, 1.4f, 70, 1, 0);
    flash_around(e, e.fire_clock, 250);
    if (e.fire_clock > 275) e.fire_clock = 0;

    select_texture(TEX_SPRITE02);
    set_enemy_preset(e, PRESET_OPAQUE);
    const int frame = e.frame >= 0 && e.frame < 5 ? e.frame : 0;
    set_enemy_quad_turned(e.x, e.y, 0.0f, TURNED_RADIUS_48, kGroundGunFrames[frame]);
    shake_enemy_quad(e);
    draw_enemy_quad(e);
  }
}

}  // namespace nova
