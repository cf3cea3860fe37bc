// update_draw_faders: faders that spin and fade in from a large size, then dash toward where the
// ship was and fire one round bullet; they cannot be hit while they fade in.
#include <cmath>
#include <cstdint>

#include "core/trig.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

struct FaderLook {
  int alpha = 255;
  int preset = PRESET_OPAQUE;
};

// Fades in and shrinks, takes aim at age 200 and dashes from 251 on. A fader that has just left
// its bounds keeps the look of a faded-in one for its last draw.
FaderLook fade_and_dash(Enemy& e) {
  FaderLook look;
  if (e.x < -32 || e.x > 352 || e.y < -32 || e.y > 512) {
    e.active = 0;
    return look;
  }
  if (e.age <= 250 && e.aux > 0) {
    e.aux -= 0.2;
    look.alpha = e.age < 255 ? e.age : 255;
    look.preset = PRESET_ALPHA;
    // The dash direction, in radians, kept in speed.
    if (e.age == 200) {
      e.speed =
          static_cast<float>(nova::atan2(static_cast<double>(Player.x - e.x), static_cast<double>(Player.y - e.y)));
    }
  }
  if (e.age >= 251) {
    const double dash = e.speed;
    e.x += nova::sin(dash) * 1.2;
    e.y += nova::cos(dash) * 1.2;
  }
  return look;
}

void draw_fader(Enemy& e, const FaderLook& look) {
  select_texture(TEX_SPRITE02);
  set_enemy_preset(e, look.preset);
  const std::uint32_t colour = static_cast<std::uint32_t>(look.alpha) << 24 | 0x00FFFFFFu;
  const ShakeOffset jitter = draw_shared_shake(e);
  set_enemy_quad_rect(e.x - 16 - e.aux, e.y - 16 - e.aux, e.x + 16 + e.aux, e.y + 16 + e.aux,
                      {0.625f, 0.875f, 0.75f, 1.0f}, colour);
  move_enemy_quad(jitter);
  draw_enemy_quad(e, false);
  set_enemy_quad_turned(e.x, e.y, e.heading, static_cast<float>(25.627 + e.aux), {0.5f, 0.875f, 0.625f, 1.0f}, colour);
  move_enemy_quad(jitter);
  draw_enemy_quad(e);
}

}  // namespace

void update_draw_faders() {
  for (Enemy& e : EnemyPools.fader) {
    if (!e.active) continue;
    e.age += 1;
    e.fire_clock += 1;
    e.heading += 4;  // it spins
    if (e.heading >= 360) e.heading -= 360;
    const FaderLook look = fade_and_dash(e);
    // fire_clock is never reset: a fader fires once.
    if (e.fire_clock == 400) fire_round_bullets(FIRE_AIMED, e.x, e.y, 0.8f, 0, 1, 0);
    flash_around(e, e.fire_clock, 400);
    draw_fader(e, look);
  }
}

}  // namespace nova
