// Sparks thrown off by the boss: the pool, spawn_boss_spark and update_draw_boss_sparks.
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

// A fixed pool of sparks that fall, turn and fade: a spawn fills the first inactive slot, or does
// nothing when none is free, and the update moves, ages and draws each active slot until age frees
// it.
std::array<BossSparkRecord, BOSS_SPARK_SLOTS> BossSpark;

void spawn_boss_spark(float x, float y, int size) {
  for (BossSparkRecord& s : free_slots(BossSpark)) {
    s.active = 1;
    s.x = x;
    s.y = y;
    s.vy = static_cast<float>(rand_float(3, 4));
    s.vx = static_cast<float>(rand_float(-0.2f, 0.2f));
    s.angle = rand_int(0, 359);
    s.size = size;
    s.age = 0;
    return;
  }
}

void update_draw_boss_sparks() {
  select_texture(TEX_SPRITE03);
  set_render_preset(PRESET_ALPHA);
  for (BossSparkRecord& s : BossSpark) {
    if (!s.active) continue;
    if (FrameCounters.cycle3 == 0) {
      s.angle += 2;
      if (s.angle > 359) s.angle -= 360;
    }
    s.x += s.vx;
    s.y += s.vy;
    s.age += 1;
    // Sparks are drawn at ages 1 to 63, so alpha runs from 188 down to 64; stopping here also
    // keeps 190 - 2 * age from going negative.
    if (s.age >= 64) {
      s.active = 0;
      continue;
    }
    set_turned_corners(s.x, s.y, static_cast<float>(s.angle), s.size + EXPLOSION_CORNER);
    set_quad_cell(0.0f, 0.75f, 0.25f, 1.0f);
    set_quad_colour((static_cast<unsigned>(190 - 2 * s.age) << 24) | 0xFFFFFFu);
    draw_quad();
  }
}

}  // namespace nova
