// Shot sparks where a player shot hit: the pool, spawn_shot_spark and their update-and-draw.
#include "core/modes.h"
#include "core/pools.h"
#include "game/effects/particles.h"
#include "game/effects/sprite_drawing.h"

namespace nova {

std::array<ShotSparkRecord, SHOT_SPARK_SLOTS> ShotSpark;

namespace {

Rect shot_spark_cell(int frame) {
  switch (frame) {
    case 0:
      return {240, 16, 256, 32};
    case 1:
      return {112, 32, 128, 48};
    case 2:
      return {80, 48, 96, 64};
    case 3:
      return {96, 48, 112, 64};
    default:
      return {112, 48, 128, 64};
  }
}

}  // namespace

void spawn_shot_spark(float x, float y) {
  for (ShotSparkRecord& s : free_slots(ShotSpark)) {
    s.active = 1;
    s.x = x;
    s.y = y;
    s.frame = 0;
    return;
  }
}

void update_draw_shot_sparks() {
  // Six pictures of 11 game frames each.
  for (ShotSparkRecord& s : ShotSpark) {
    if (!s.active) continue;
    if (FrameCounters.cycle11 == 5) s.frame += 1;
    if (s.frame > 5) s.active = 0;
  }
  for (const ShotSparkRecord& s : ShotSpark) {
    if (s.active) blit_sprite_clipped(s.x, s.y, 8, 8, shot_spark_cell(s.frame), COPY_FAST);
  }
}

}  // namespace nova
