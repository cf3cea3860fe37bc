// update_draw_hunters: heavy hunters that turn toward the ship, charge up while lined up and
// fire a spinning shot.
#include <cmath>
#include <cstdint>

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

// Each frame an active hunter turns toward the ship, builds up a shot while lined up, then moves
// and is drawn as exhaust, body and charge glow. Steering comes first, because the move uses its
// new heading and speed and the drawing reads its charge state. fire_clock counts lined-up frames,
// then holds kCharging while param counts the charge.
constexpr int kCharging = -1;  // fire_clock while the hunter charges its shot

constexpr UvRect kExhaustFrames[6] = {
    {0.25f, 0.5f, 0.5f, 0.75f}, {0.5f, 0.5f, 0.75f, 0.75f}, {0.75f, 0.5f, 1.0f, 0.75f},
    {0.0f, 0.75f, 0.25f, 1.0f}, {0.25f, 0.75f, 0.5f, 1.0f}, {0.5f, 0.75f, 0.75f, 1.0f},
};

// The body picture that faces the ship: eight directions.
int facing_frame(double a) {
  // Sectors are 45 degrees wide, and frame 0 straddles the wrap, so it needs two tests. A ship
  // straight below gives a = 3.14159, frame 4.
  if (a < 0.39269 || a >= 5.89048) return 0;
  if (a < 1.17809) return 7;
  if (a < 1.96349) return 6;
  if (a < 2.74889) return 5;
  if (a < 3.53428) return 4;
  if (a < 4.31968) return 3;
  if (a < 5.10508) return 2;
  return 1;
}

std::uint32_t grey(int level) {
  const auto c = static_cast<std::uint32_t>(level) & 0xFFu;
  return c << 24 | c << 16 | c << 8 | c;
}

void steer_and_fire(Enemy& e) {
  // The heading is in radians here: (cos, sin) of it is the direction of flight.
  double t = nova::atan2(e.x - Player.x, e.y - Player.y) + 3.14159 + 4.71;
  if (t > 6.28) t -= 6.28;
  const double target = 6.28 - t;
  const double diff = e.heading - target;
  const double d1 = (e.heading < target ? e.heading + 6.28318 : e.heading) - target;
  const double d2 = (target < e.heading ? target + 6.28318 : target) - e.heading;
  e.turn = d1 <= d2 ? -1 : 1;

  if (std::fabs(diff) < 0.2 || e.fire_clock < 0) {  // lined up, or charging
    if (e.speed <= 0.4) e.speed += 0.004;
    if (e.fire_clock < 0 || e.fire_clock >= 125) {
      e.fire_clock = kCharging;
    } else {
      e.param = 0;
      e.fire_clock += 1;
    }
  } else {
    e.heading += e.turn * 0.008;
    if (e.speed > 0.2) e.speed -= 0.004;
  }

  if (e.fire_clock == kCharging) {
    if (e.param < 127) e.param += 1;
    if (e.param == 85) fire_spinning_shot(e.x, e.y);
    if (e.param == 127) e.fire_clock = 0;  // the charge is over
  }
}

void draw_hunter(Enemy& e) {
  select_texture(TEX_SPRITE03);
  const bool charging = e.fire_clock == kCharging;

  set_enemy_preset(e, PRESET_ALPHA);
  const int exhaust = static_cast<int>(e.aux);
  const int alpha = static_cast<int>(255 - FrameCounters.pulse * 0.5);
  set_enemy_quad_rect(e.x - 32, e.y + 3, e.x + 32, e.y + 67, kExhaustFrames[exhaust >= 0 && exhaust < 6 ? exhaust : 0],
                      static_cast<std::uint32_t>(alpha & 0xFF) << 24 | 0x00FFFFFFu);
  draw_enemy_quad(e, false);

  set_enemy_preset(e, PRESET_OPAQUE);
  const float bob = static_cast<float>(nova::cos(e.age * 0.02) * 1.2);
  const double a = nova::atan2(Player.x - e.x, Player.y - e.y) + 3.14159;
  e.frame = facing_frame(a);
  const float u = (e.frame % 4) * 0.25f;
  // NOLINTNEXTLINE(bugprone-integer-division): the row of the 4 x 4 sheet
  const float v = (e.frame / 4) * 0.25f;
  set_enemy_quad_rect(e.x - 32, e.y - 32 + bob, e.x + 32, e.y + 32 + bob, {u, v, u + 0.25f, v + 0.25f});
  shake_enemy_quad(e);
  draw_enemy_quad(e);

  if (charging) {
    set_render_preset(PRESET_ADD);
    const float p = static_cast<float>(e.param * 0.4);
    set_enemy_quad_rect(e.x - 32 - p, e.y - 16 - p, e.x + 32 + p, e.y + 48 + p, {0.0f, 0.5f, 0.25f, 0.75f},
                        grey(255 - 2 * e.param));
    draw_quad();
  }
}

}  // namespace

void update_draw_hunters() {
  for (Enemy& e : EnemyPools.hunter) {
    if (!e.active) continue;
    e.age += 1;
    if (e.x < -72 || e.x > 392 || e.y < -72 || e.y > 544) e.active = 0;
    if (e.age > 7500) e.active = 0;
    steer_and_fire(e);
    if (e.heading > 6.28318) {
      e.heading -= 6.28318;
    } else if (e.heading < 0) {
      e.heading += 6.28318;
    }
    if (e.fire_clock != kCharging) {  // a charging hunter holds still
      e.x += nova::cos(e.heading) * e.speed;
      e.y += nova::sin(e.heading) * e.speed;
    }
    if (FrameCounters.cycle26 == 5) {  // exhaust animation
      e.aux += 1;
      if (e.aux > 5) e.aux = 0;
    }
    draw_hunter(e);
  }
}

}  // namespace nova
