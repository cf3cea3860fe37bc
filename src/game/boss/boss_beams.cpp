// The boss's beams: spawn_boss_beam and update_draw_boss_beams.
#include "core/modes.h"
#include "core/pools.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/stage/enemy.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

void spawn_boss_beam(float x, float y, float speed) {
  for (BossBeamRecord& b : free_slots(BossBeam)) {
    b.active = 1;
    b.x = x;
    b.top = y;
    b.bottom = y + 8;
    b.speed = speed;
    b.age = 0;
    return;
  }
}

namespace {

// A beam first stretches downward (its bottom runs twice as fast as its top), then shrinks
// (the top catches up), then falls whole.
void move_beam(BossBeamRecord& b) {
  b.age += 1;
  if (b.age < 200) {
    b.bottom += 2 * b.speed;
    b.top += b.speed;
  } else if (b.age < 300) {
    b.bottom += b.speed;
    b.top += 2 * b.speed;
  } else {
    b.bottom += b.speed;
    b.top += b.speed;
  }
}

}  // namespace

void update_draw_boss_beams() {
  constexpr UvRect BEAM_CELL{0.5f, 0.875f, 0.625f, 1.0f};
  // Every beam flickers between 16 and 32 pixels wide with the same phase.
  const float w = FrameCounters.cycle11 < 5 ? 8.0f : 16.0f;
  select_texture(TEX_BGTEX1);
  set_render_preset(PRESET_ALPHA);
  for (BossBeamRecord& b : BossBeam) {
    if (!b.active) continue;
    move_beam(b);
    if (b.top >= 480) {
      b.active = 0;
      continue;
    }
    set_enemy_quad_rect(b.x - w, b.top, b.x + w, b.bottom, BEAM_CELL);
    draw_quad();
  }
}

}  // namespace nova
