// The boss's drones: spawn_drone and update_draw_drones. A drone drifts out of the boss, slows,
// fires a cross of bullets every 300 frames and later sinks away, or at once when the boss falls.
#include <cmath>

#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/sprite_drawing.h"
#include "game/stage/enemy.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

// launch is a heading in radians (the boss fans them downward, 0.3..2.84); the vertical speed
// is halved, so they spread wide.
void spawn_drone(float x, float y, float launch) {
  Enemy* d = first_free_slot(Drone);
  if (!d) return;
  const float s = static_cast<float>(rand_float(0.7f, 3.0f));
  *d = Enemy{};
  d->active = 1;
  d->hit_points = 15;
  d->age = 0;
  d->turn = rand_int(0, 1) == 0 ? -1 : 1;
  d->vx = static_cast<float>(nova::cos(launch) * s);
  d->vy = static_cast<float>(nova::sin(launch) * s * 0.5);
  d->speed = launch;
  d->x = x;
  d->y = y;
  d->heading = static_cast<float>(rand_float(0.0f, 359.0f));
  d->score = 200;
}

namespace {

constexpr int DRONE_SLOWING_AGE = 250;
constexpr int DRONE_LEAVING_AGE = 750;
constexpr int DRONE_VOLLEY_PERIOD = 300;
constexpr double DRONE_RADIUS = 22.627;  // corner distance of the 32 x 32 disc

// 0.02 a frame toward 0 while outside -0.1..0.1.
void slow_down(float& v) {
  if (v > 0.1f) {
    v = static_cast<float>(v - 0.02);
  } else if (v < -0.1f) {
    v = static_cast<float>(v + 0.02);
  }
}

void move_drone(Enemy& d) {
  d.heading = static_cast<float>(d.heading + d.turn * 0.6);
  if (d.heading < 0) {
    d.heading += 360;
  } else if (d.heading > 359) {
    d.heading -= 360;
  }
  if (d.age < DRONE_SLOWING_AGE) {
    slow_down(d.vx);
    slow_down(d.vy);
  } else if (d.age > DRONE_LEAVING_AGE && d.vy < 3) {
    d.vy = static_cast<float>(d.vy + 0.012);
  }
  d.x += d.vx;
  d.y += d.vy;
}

// The disc breathes by 2 pixels; a flashing drone is drawn twice, added.
void draw_drone(Enemy& d) {
  const double radius = DRONE_RADIUS + 2 * nova::cos(d.age * 0.1);
  set_render_preset(d.flash ? PRESET_ADD : PRESET_ALPHA);
  set_turned_corners(d.x, d.y, d.heading, radius);
  set_quad_cell(0.0f, 0.375f, 0.125f, 0.5f);
  set_quad_colour(0xFFFFFFFFu);
  draw_quad();
  if (d.flash) {
    draw_quad();
    d.flash = 0;
  }
}

}  // namespace

void update_draw_drones() {
  select_texture(TEX_SPRITE02);  // slot 3: the first boss page during the boss phase
  for (Enemy& d : Drone) {
    if (!d.active) continue;
    if (Boss.hit_points < 1 && d.age < DRONE_LEAVING_AGE) d.age = DRONE_LEAVING_AGE;
    d.age += 1;
    move_drone(d);
    if (d.age % DRONE_VOLLEY_PERIOD == 0) spawn_cross_bullets(d.x, d.y, d.heading);
    if (d.age % DRONE_VOLLEY_PERIOD <= 4) d.flash = 1;  // five frames from each volley
    if (d.x < -32 || d.x > 352 || d.y < -32 || d.y > 512) {
      d.active = 0;
      continue;
    }
    draw_drone(d);
  }
}

}  // namespace nova
