// update_draw_aiming_cruisers: heavy cruisers that alternate between turning on the spot toward
// the ship, spraying kind bullets as they turn, and moving on inside the playfield, firing
// spinners; they leave along their heading.
#include <cmath>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

bool in_window(int age, int first, int last) { return age >= first && age <= last; }

bool aiming(int age) {
  return in_window(age, 250, 500) || in_window(age, 750, 1000) || in_window(age, 1250, 1500) ||
         in_window(age, 1750, 2000);
}

bool moving(int age) { return in_window(age, 501, 749) || in_window(age, 1001, 1249) || in_window(age, 1501, 1749); }

// The ship's direction in game degrees, brought into 0..360.
double target_heading(const Enemy& e) {
  const double dx = e.x - Player.x, dy = e.y - Player.y;
  double target = 360 - rad_to_deg(nova::atan2(dx, dy));
  for (int pass = 0; pass < 2; ++pass) {
    if (target > 360) target -= 360;
    if (target < 0) target += 360;
  }
  return target;
}

// Turns one degree a frame toward its random side until it faces the ship, then holds still
// (aux 1) until the next moving window.
void aim(Enemy& e) {
  if (e.aux != 0) return;
  if (static_cast<int>(target_heading(e)) == static_cast<int>(e.heading)) {
    e.aux = 1;
    return;
  }
  e.heading += e.turn == 1 ? 1 : -1;
  if (e.heading > 360) e.heading -= 360;
  if (e.heading < 0) e.heading += 360;
  if (FrameCounters.cycle16 == 10) {
    const int h = static_cast<int>(360 - e.heading + 270);
    fire_kind_bullets(FIRE_HEADING, e.x, e.y, 0.6f, 0, 1, h, 1);
  }
  if (FrameCounters.cycle16 > 5 && FrameCounters.cycle16 < 15) e.flash = 1;
}

// A step that would leave the 10..310 x 10..470 box is not taken; turn is drawn every frame.
void move_inside(Enemy& e) {
  const double r = deg_to_rad(static_cast<int>(e.heading));
  const auto nx = static_cast<float>(e.x + nova::cos(r) * e.speed);
  const auto ny = static_cast<float>(e.y + nova::sin(r) * e.speed);
  if (nx > 10 && nx < 310 && ny > 10 && ny < 470) {
    e.x = nx;
    e.y = ny;
  }
  e.aux = 0;
  e.turn = rand_int(0, 1);
  const int a = e.age;
  const bool spinner = (in_window(a, 501, 549) || in_window(a, 1001, 1049))
                           ? FrameCounters.cycle16 == 0
                           : in_window(a, 1501, 1749) && FrameCounters.cycle26 == 0;
  if (spinner) fire_spinner(e.x, e.y, e.heading);
}

void steer(Enemy& e) {
  if (e.age < 250) {  // arriving
    move_along_heading(e, e.speed);
    e.aux = 0;
    e.turn = rand_int(0, 1);
  } else if (aiming(e.age)) {
    aim(e);
  } else if (moving(e.age)) {
    move_inside(e);
  } else {  // leaving
    move_along_heading(e, e.speed);
    e.aux = 1;
    if (e.age < 2050 && FrameCounters.cycle16 == 0) fire_spinner(e.x, e.y, e.heading);
  }
}

}  // namespace

void update_draw_aiming_cruisers() {
  select_texture(TEX_SPRITE02);
  for (Enemy& e : EnemyPools.aiming_cruiser) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.x < -64 || e.x > 384 || e.y < -64 || e.y > 544) {
      e.active = 0;
    } else {
      steer(e);
    }
    set_enemy_preset(e, PRESET_OPAQUE);
    const ShakeOffset jitter = draw_shared_shake(e);
    set_enemy_quad_turned(e.x, e.y + 5, e.heading, TURNED_RADIUS_64, {0.0f, 0.625f, 0.25f, 0.875f});
    move_enemy_quad(jitter);
    draw_enemy_quad(e, false);
    set_enemy_quad_turned(e.x, e.y, e.heading, TURNED_RADIUS_64, {0.25f, 0.625f, 0.5f, 0.875f});
    move_enemy_quad(jitter);
    draw_enemy_quad(e);
  }
}

}  // namespace nova
