// A clean stage world for the tests: empty enemy, item, bullet and effect pools, the ship alive
// at a known place, fresh frame counters and a fixed seed.
#pragma once
#include <cstdint>

#include "core/modes.h"
#include "core/random.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/player/blast_rings.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/scenery.h"
#include "game/player/score.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "game/stage/timeline.h"

namespace nova::test {

inline void reset_stage_world() {
  GameMode = MODE_PLAY;
  boss_phase = 0;
  StageClock = 0;
  FrameCounters = FrameCounterSet{};
  EnemyPools = EnemyPoolSet{};
  Item = {};
  StageTimeline = {};
  TimelineCursor = 0;
  RoundBullet = {};
  PodBullet = {};
  KindBullet = {};
  CarrierBomb = {};
  SpinningShot = {};
  Spinner = {};
  HomingBomb = {};
  RisingShot = {};
  Explosion = {};
  Debris = {};
  ShotSpark = {};
  Spark = {};
  BlastRing = {};
  PlayerShot = {};
  Player = PlayerState{};
  Player.x = 160.0f;
  Player.y = 400.0f;
  Player.life = 10;
  Hand = HandState{};
  Score = 0;
  ScrollSpeed = 1.8f;
  seed_random(12345);
}

// How many numbers the generator gave out since it stood at `start`.
inline int draws_since(std::uint32_t start) {
  std::uint32_t s = start;
  for (int n = 0; n < 100000; ++n) {
    if (s == random_state()) return n;
    s = s * 214013u + 2531011u;
  }
  return -1;
}

template <typename Pool>
int active_count(const Pool& pool) {
  int n = 0;
  for (const auto& r : pool) n += r.active != 0;
  return n;
}

// One frame of the shared counters, as the play frame advances them before the world update.
inline void next_frame() { advance_frame_counters(); }

}  // namespace nova::test
