// The drones' cross bullets: spawn_cross_bullets, update_draw_cross_bullets, and the shots that
// bring them down (damage_cross_bullets_by_shots).
#include <cmath>

#include "core/modes.h"
#include "core/pools.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/player.h"
#include "game/player/shots.h"

namespace nova {

void spawn_cross_bullets(float x, float y, float angle) {
  constexpr int VOLLEY = 4;
  constexpr double SPEED = 0.8;
  float a = angle;
  int made = 0;
  for (CrossBulletRecord& b : free_slots(CrossBullet)) {
    if (made == VOLLEY) return;
    const double r = deg_to_rad(static_cast<int>(a));
    b.active = 1;
    b.vx = static_cast<float>(nova::cos(r) * SPEED);
    b.vy = static_cast<float>(nova::sin(r) * SPEED);
    b.x = x;
    b.y = y;
    b.frame = 0;
    b.hit_points = 4;
    made += 1;
    a += 90;  // the next arm of the cross
    if (a > 359) a -= 360;
  }
}

void update_draw_cross_bullets() {
  static constexpr Rect CELLS[8] = {{96, 192, 112, 208},  {96, 224, 112, 240}, {112, 192, 128, 208},
                                    {112, 224, 128, 240}, {96, 208, 112, 224}, {96, 240, 112, 256},
                                    {112, 208, 128, 224}, {112, 240, 128, 256}};
  const bool step = FrameCounters.cycle6 == 0;
  for (CrossBulletRecord& b : CrossBullet) {
    if (b.active) {
      // They drift and slowly bend downward.
      b.x += b.vx;
      b.y += b.vy;
      if (b.vy < 0.5f) b.vy = static_cast<float>(b.vy + 0.001);
      if (b.x < -16 || b.x > 336 || b.y < -16 || b.y > 496) b.active = 0;
    }
    // Free slots step too: the picture phase is shared by the whole pool.
    if (step && ++b.frame > 7) b.frame = 0;
    if (b.active) blit_sprite_clipped(b.x, b.y, 8, 8, CELLS[b.frame], COPY_RECT);
  }
}

void damage_cross_bullets_by_shots() {
  if (Player.life <= 0) return;
  for (CrossBulletRecord& b : CrossBullet) {
    if (!b.active) continue;
    const int x = static_cast<int>(b.x), y = static_cast<int>(b.y);
    b.hit_points -= shot_damage_in_rect({x - 4, y - 4, x + 4, y + 4});
    if (b.hit_points <= 0) b.active = 0;  // shot down, for no points
  }
}

}  // namespace nova
