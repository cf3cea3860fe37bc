// The stage tests' starting world: a game in play, the ship alive at (160, 400), seed 12345.
#pragma once

#include <gtest/gtest.h>

#include "core/modes.h"
#include "game/player/player.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "game/stage/timeline.h"
#include "support/world.h"

namespace nova::test {

inline void reset_stage_world() {
  reset_world(12345);
  GameMode = MODE_PLAY;
  Player.x = 160.0f;
  Player.y = 400.0f;
}

// One frame of one operation: the counters advance first, as in the play frame.
inline void step(void (*op)()) {
  advance_frame_counters();
  op();
}

// The record that a timeline event of `opcode` at (x, y) puts into `pool`.
inline Enemy& spawn(EnemyType pool, int opcode, float x, float y, int param) {
  run_timeline_event({1, opcode, x, y, param});
  for (Enemy& e : enemy_pool(pool)) {
    if (e.active && e.x == x && e.y == y && e.age == 0) return e;
  }
  ADD_FAILURE() << "no spawn";
  return enemy_pool(pool)[0];
}

}  // namespace nova::test
