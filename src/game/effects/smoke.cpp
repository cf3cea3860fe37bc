// Smoke of the damaged boss: the pool, spawn_smoke and update_draw_smoke.
#include "core/modes.h"
#include "core/pools.h"
#include "core/random.h"
#include "game/effects/effects_ops.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/effects/sprite_drawing.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

// Keeps puffs of smoke that sink, turn and fade, each at a constant size. A spawn fills the first
// free slot with a random drift and angle; the update moves, ages, frees and draws each slot in
// one pass.
std::array<SmokeRecord, SMOKE_SLOTS> Smoke;

void spawn_smoke(float x, float y, int size) {
  if (y > 490 || x < -32 || x > 352) return;
  for (SmokeRecord& s : free_slots(Smoke)) {
    s.active = 1;
    s.x = x;
    s.y = y;
    s.vy = static_cast<float>(rand_float(1.4f, 2));
    s.vx = static_cast<float>(rand_float(-0.2f, 0.2f));
    s.angle = rand_int(0, 359);
    s.size = size;
    s.age = 0;
    return;
  }
}

void update_draw_smoke() {
  select_texture(TEX_SPRITE03);
  set_render_preset(PRESET_ALPHA);
  for (SmokeRecord& s : Smoke) {
    if (!s.active) continue;
    if (FrameCounters.cycle3 == 0) {
      s.angle += 1;
      if (s.angle > 359) s.angle -= 360;
    }
    s.x += s.vx;
    s.y += s.vy;
    s.age += 1;
    if (s.age >= 100) {
      s.active = 0;
      continue;
    }
    int alpha = 255 - 2 * s.age;
    // Once the boss's time is up the smoke stays half transparent.
    if (BossTimer <= 0 && alpha > 128) alpha = 128;
    const float left = s.age % 50 < 25 ? 0.25f : 0.375f;
    const float top = s.age < 50 ? 0.75f : 0.875f;
    set_turned_corners(s.x, s.y, static_cast<float>(s.angle), s.size + EXPLOSION_CORNER);
    set_quad_cell(left + EXPLOSION_UV_INSET, top + EXPLOSION_UV_INSET, left + 0.125f - EXPLOSION_UV_INSET,
                  top + 0.125f - EXPLOSION_UV_INSET);
    set_quad_colour((static_cast<unsigned>(alpha) << 24) | 0xFFFFFFu);
    draw_quad();
  }
}

}  // namespace nova
