// update_draw_battleships: the battleship that rises from below, rocks its two hull halves,
// fires paired fans of kind bullets every 251 frames and leaves upward.
#include <cmath>
#include <cstdint>

#include "core/trig.h"
#include "game/player/player_draw.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

void move_battleship(Enemy& e) {
  if (e.age < 500 && e.vy < 0) e.vy += 0.006;  // its rise from below slows to a stop
  // A slow stepwise bob: the cosine is of a whole number of radians.
  if (e.age > 500 && e.age < 2500) e.y += nova::cos(static_cast<int>(e.age * 0.02)) * 0.05;
  if (e.age > 2500 && e.vy > -1) e.vy -= 0.02;  // it leaves upward

  if (e.age >= 351 && e.age <= 499 && e.vx > 0) e.vx -= 0.008;
  if (e.age >= 500 && e.age <= 599) e.vx -= 0.0032;
  if (e.age >= 1151 && e.age <= 1299) e.vx += 0.0048;
  if (e.age >= 1901 && e.age <= 2049) e.vx -= 0.0048;
  e.x += e.vx;
  e.y += e.vy;
}

struct Gun {
  float dx;
  int heading;
};
constexpr Gun kFirstFan[7] = {{-12, 30}, {-8, 50}, {-4, 70}, {0, 90}, {4, 110}, {8, 130}, {12, 150}};
constexpr Gun kSecondFan[6] = {{-10, 40}, {-6, 60}, {-2, 80}, {2, 100}, {6, 120}, {10, 140}};

// Two volleys 50 frames apart, repeated every 251 frames while it is young.
void fire_battleship(Enemy& e) {
  if (e.age >= 2250) return;
  if (e.fire_clock == 600) {
    for (const Gun& g : kFirstFan) {
      fire_kind_bullets(FIRE_HEADING, e.x + g.dx, e.y + 24, 1.4f, 0, 1, g.heading, 1);
    }
    fire_round_bullets(FIRE_AIMED, e.x, e.y + 24, 2.4f, 0, 1, 0);
  }
  if (e.fire_clock == 650) {
    for (const Gun& g : kSecondFan) {
      fire_kind_bullets(FIRE_HEADING, e.x + g.dx, e.y + 24, 2.6f, 0, 1, g.heading, 2);
    }
  }
  if (e.fire_clock > 655) e.fire_clock = 405;
  flash_around(e, e.fire_clock, 600);
  flash_around(e, e.fire_clock, 650);
}

// The two hull halves rock against each other about their own centres.
void draw_hull(Enemy& e) {
  select_texture(TEX_SPRITE05);
  set_enemy_preset(e, PRESET_OPAQUE);
  const auto r = static_cast<float>(nova::sin(e.age * 0.012) * 13);
  const ShakeOffset jitter = draw_shared_shake(e);
  set_enemy_quad_turned(e.x - 32, e.y, r, TURNED_RADIUS_64, {0.0f, 0.125f, 0.25f, 0.375f});
  move_enemy_quad(jitter);
  draw_enemy_quad_one_copy(e, false);
  set_enemy_quad_turned(e.x + 32, e.y, -r, TURNED_RADIUS_64, {0.25f, 0.125f, 0.5f, 0.375f});
  move_enemy_quad(jitter);
  draw_enemy_quad_one_copy(e, false);
}

// A spinning, growing, fading flare as it starts to fire.
void draw_charge_glow(Enemy& e) {
  select_texture(TEX_SPRITE03);
  set_render_preset(PRESET_ADD_LINEAR);
  e.aux += 1;
  int c = static_cast<int>(350 - (e.age - 500) * 1.8);
  if (c < 0) c = 0;
  if (c > 255) c = 255;
  set_enemy_quad_turned(e.x, e.y, e.aux, static_cast<float>(32 + e.aux), {0.0f, 0.5f, 0.25f, 0.75f}, grey4(c));
  draw_quad();
}

void draw_battleship(Enemy& e) {
  draw_hull(e);
  select_texture(TEX_SPRITE02);
  set_enemy_preset(e, PRESET_OPAQUE);
  set_enemy_quad_box(e.x, e.y, 48, 32, {0.5625f, 0.625f, 0.9375f, 0.875f});
  shake_enemy_quad(e);
  draw_enemy_quad_one_copy(e);
  if (e.age > 500 && e.age < 650) draw_charge_glow(e);
}

}  // namespace

void update_draw_battleships() {
  for (Enemy& e : EnemyPools.battleship) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    if (e.y < -64) {
      e.active = 0;  // gone off the top: not drawn either
      continue;
    }
    move_battleship(e);
    fire_battleship(e);
    draw_battleship(e);
  }
}

}  // namespace nova
