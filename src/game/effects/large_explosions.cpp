// Large explosions of the boss: the pool, spawn_large_explosion and its update-and-draw.
#include "audio/sound.h"
#include "core/modes.h"
#include "core/pools.h"
#include "core/random.h"
#include "game/effects/effects_ops.h"
#include "game/effects/explosions.h"
#include "game/effects/sprite_drawing.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

// Runs a pool of slowly turning, additive explosions that swell and darken. A spawn takes the
// first free slot and starts its sound; the update turns, ages, frees and draws each slot in a
// single pass.
std::array<LargeExplosionRecord, LARGE_EXPLOSION_SLOTS> LargeExplosion;

void spawn_large_explosion(float x, float y) {
  for (LargeExplosionRecord& e : free_slots(LargeExplosion)) {
    e.active = 1;
    e.spin = static_cast<float>(rand_int(0, 1));
    if (e.spin == 0.0f) e.spin = -1.0f;
    e.x = x;
    e.y = y;
    e.angle = rand_int(0, 359);
    e.age = 16;
    if (sound_enabled) trigger_sound(SOUND_BAKUB, 0, sound_pan(x));
    return;
  }
}

void update_draw_large_explosions() {
  select_texture(TEX_SPRITE03);
  set_render_preset(PRESET_ADD_LINEAR);
  for (LargeExplosionRecord& e : LargeExplosion) {
    if (!e.active) continue;
    if (FrameCounters.cycle6 == 0) {
      e.angle += static_cast<int>(e.spin);
      if (e.angle > 359) e.angle -= 360;
      if (e.angle < 0) e.angle += 360;
    }
    e.age += 1;
    if (e.age >= 100) {
      e.active = 0;
      continue;
    }
    // It grows from a radius of about 57 to about 221 while it darkens.
    set_turned_corners(e.x, e.y, static_cast<float>(e.angle), 2 * e.age + EXPLOSION_CORNER);
    set_quad_cell(0.75f + EXPLOSION_UV_INSET, 0.75f + EXPLOSION_UV_INSET, 0.875f - EXPLOSION_UV_INSET,
                  0.875f - EXPLOSION_UV_INSET);
    set_quad_colour(grey_level(255 - 2 * e.age));
    draw_quad();
  }
}

}  // namespace nova
