// The boss tests' starting world: a game in play that has just entered the boss phase, and the
// boss phase's frame as the play frame runs the script's part of it.
#pragma once

#include "core/modes.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "support/world.h"

namespace nova::test {

inline void reset_boss_world(std::uint32_t seed = 4242) {
  reset_world(seed);
  GameMode = MODE_PLAY;
  attract_demo = 1;  // the entry leaves the music alone
  enter_boss_phase();
  attract_demo = 0;
}

// One boss-phase frame of the counters, the script and the drawing that counts down.
inline void boss_step() {
  advance_frame_counters();
  if (BossPhaseCounter < 45000) BossPhaseCounter += 1;
  if (BossTimer >= 0) BossTimer -= 1;
  update_boss();
  draw_arm_trails();
  draw_boss();
}

// Frames until the boss-phase counter reads t (after its step), at most 50000.
inline void boss_run_to(double t) {
  for (int n = 0; n < 50000 && BossPhaseCounter != t; ++n) boss_step();
}

}  // namespace nova::test
