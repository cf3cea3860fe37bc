// update_draw_pod_ships: the big pod ships that cruise sideways, launch rising shots, and pause
// to release three burst pods.
#include <cmath>
#include <utility>

#include "core/modes.h"
#include "core/trig.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// Cells of 0.5 by 0.3125, the left column first and then the right, each taken with falling v.
constexpr UvRect kPodShipFrames[6] = {
    {0.0f, 0.625f, 0.5f, 0.9375f}, {0.0f, 0.3125f, 0.5f, 0.625f}, {0.0f, 0.0f, 0.5f, 0.3125f},
    {0.5f, 0.625f, 1.0f, 0.9375f}, {0.5f, 0.3125f, 1.0f, 0.625f}, {0.5f, 0.0f, 1.0f, 0.3125f},
};

// The pause covers ages 1500 to 2000, both included; it stops the sideways drift, the picture
// cycle and the bobbing together.
bool cruising(const Enemy& e) { return e.age < 1500 || e.age > 2000; }

}  // namespace

void update_draw_pod_ships() {
  for (Enemy& e : EnemyPools.pod_ship) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.x < -70 || e.x > 390) {
      e.active = 0;  // no vertical bound
    } else {
      if (cruising(e)) {
        e.x += e.turn * 0.16;
        if (FrameCounters.cycle26 == 10) {
          e.frame += 1;
          if (e.frame > 5) e.frame = 0;
        }
      }
      if (Player.life > 0) e.y += e.vy;  // the scroll speed taken at the spawn
    }

    if (e.age < 1700 || e.age > 2100) {
      static constexpr int kShotClock[3] = {150, 200, 250};
      static constexpr float kShotX[3] = {-20.0f, 0.0f, 20.0f};
      for (int k = 0; k < 3; ++k) {
        if (e.fire_clock == kShotClock[k]) launch_rising_shot(e.x + kShotX[k], e.y - 22);
        flash_around(e, e.fire_clock, kShotClock[k]);
      }
    }
    if (e.fire_clock > 450) e.fire_clock = 0;
    for (int age : {1750, 1800, 1850}) {
      if (e.age == age) spawn_burst_pod(e.x, e.y - 22);
      flash_around(e, e.age, age);
    }

    select_texture(TEX_SPRITE04);
    set_enemy_preset(e, PRESET_OPAQUE);
    float left = e.x - 64;
    float right = e.x + 64;
    if (e.turn == -1) std::swap(left, right);  // mirror image
    const float top = cruising(e) ? static_cast<float>(e.y - 40 + nova::cos(e.age * 0.1)) : e.y - 40;
    const int frame = e.frame >= 0 && e.frame < 6 ? e.frame : 0;
    set_enemy_quad_rect(left, top, right, e.y + 40, kPodShipFrames[frame]);
    shake_enemy_quad(e);
    draw_enemy_quad(e);
  }
}

}  // namespace nova
