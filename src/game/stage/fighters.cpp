// update_draw_fighters: the small fighters that come in from an edge, bank into a turn and fire
// one kind bullet at the ship.
#include <cmath>

#include "core/modes.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// Bank toward the turn (the picture follows `turn`) and turn the heading by rate degrees.
void bank_and_turn(Enemy& e, double rate) {
  if (e.param > 0 && e.turn < 350) e.turn += 2;
  if (e.param < 0 && e.turn > -350) e.turn -= 2;
  e.heading += rate;
  if (e.heading >= 360) {
    e.heading -= 360;
  } else if (e.heading <= 0) {
    e.heading += 360;
  }
}

void steer(Enemy& e) {
  if (e.variant == 0.0f) {  // down from the top, turning toward the ship's side
    if (e.age == 100) {
      if (e.x > Player.x + 30) {
        e.param = 2;
      } else if (e.x < Player.x - 30) {
        e.param = -2;
      }
    }
    if (e.age > 100 && e.age < 200) bank_and_turn(e, e.param * 0.1);
  } else if (e.variant == 1.0f || e.variant == 2.0f) {  // in from the left or the right
    if (e.age == 100) e.param = e.variant == 1.0f ? 6 : -6;
    if (e.age > 100 && e.age < 327) bank_and_turn(e, e.param * 0.1);
  } else if (e.variant == 3.0f) {  // up from the bottom
    if (e.age == 300) e.param = e.x >= 160 ? -6 : 6;
    if (e.age > 300 && e.age < 590) bank_and_turn(e, e.param * 0.3);
  }
}

UvRect bank_picture(int turn) {
  if (turn >= -69 && turn <= 69) return {0.375f, 0.375f, 0.5f, 0.5f};
  if (turn >= -209 && turn < -69) return {0.25f, 0.375f, 0.375f, 0.5f};
  if (turn < -209) return {0.125f, 0.375f, 0.25f, 0.5f};
  if (turn <= 209) return {0.5f, 0.375f, 0.625f, 0.5f};
  return {0.625f, 0.375f, 0.75f, 0.5f};
}

}  // namespace

void update_draw_fighters() {
  for (Enemy& e : EnemyPools.fighter) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    const float h0 = e.heading;
    if (e.x < -32 || e.x > 352 || e.y < -32 || e.y > 512) {
      e.active = 0;  // still relaxes, may fire and is drawn this frame
    } else {
      steer(e);
      const Step step = move_along_heading(e, e.speed);
      e.vx = step.dx;
      e.vy = step.dy;
    }
    if (e.heading == h0) {  // no turn this frame: the bank relaxes
      if (e.turn >= 2) e.turn -= 2;
      if (e.turn < -1) e.turn += 2;
    }
    // fire_clock is never reset: a fighter fires once.
    if (e.fire_clock == 75) fire_kind_bullets(FIRE_AIMED, e.x, e.y, 1.4f, 10, 1, 0, 1);
    flash_around(e, e.fire_clock, 75);

    select_texture(TEX_SPRITE01);
    set_enemy_preset(e, PRESET_OPAQUE);
    set_enemy_quad_turned(e.x, e.y, e.heading, TURNED_RADIUS_32, bank_picture(e.turn));
    shake_enemy_quad(e);
    draw_enemy_quad(e);
  }
}

}  // namespace nova
