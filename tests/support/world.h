// The whole game world put back to its program-start value, and the counters tests read it with.
// It includes the headers of every record, so a test reaches any of them through it.
#pragma once
#include <cstdint>

#include "core/modes.h"
#include "core/practice.h"
#include "core/random.h"
#include "frontend/game_data.h"
#include "frontend/title.h"
#include "game/boss/boss.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/released_items.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/blast_rings.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/shots.h"
#include "game/preboss/preboss_cutscene.h"
#include "game/scenery/scenery.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/timeline.h"
#include "game/world/world.h"
#include "input/controls.h"
#include "input/replay.h"

namespace nova::test {

// Every record of the game (the list the game itself resets and dumps) as a program holds it
// before its first frame, the generator at `seed`, and new games seeded by the clock again. A
// fixture calls it first and then sets only what its tests need. The display, the sound and the
// music are not game state and stay as they are.
inline void reset_world(std::uint32_t seed) {
  reset_world_records();
  seed_random(seed);
  set_seed_override(false, 0);
  set_calendar_clock(nullptr);
  set_demo_replay_path("");
}

// How many numbers the generator gave out since it stood at `start` (-1: none of the next
// 100000 states).
inline int draws_since(std::uint32_t start) {
  std::uint32_t s = start;
  for (int n = 0; n < 100000; ++n) {
    if (s == random_state()) return n;
    s = s * 214013u + 2531011u;
  }
  return -1;
}

// The number of generator draws an operation makes from `seed`; -1 when it makes more than
// max_draws.
template <typename Op>
int draws_made(Op op, std::uint32_t seed = 777, int max_draws = 64) {
  seed_random(seed);
  op();
  const int n = draws_since(seed);
  return n <= max_draws ? n : -1;
}

// An active enemy of `type` in `slot` at (x, y): the rest of its record zero but for its hit points,
// age and score.
inline Enemy& place_enemy(EnemyType type, int slot, float x, float y, int hit_points, int age, int score) {
  Enemy& e = enemy_pool(type)[static_cast<std::size_t>(slot)];
  e = Enemy{};
  e.active = 1;
  e.x = x;
  e.y = y;
  e.hit_points = hit_points;
  e.age = age;
  e.score = score;
  return e;
}

// Records of a pool in use: `active` for most pools, `on` for the rings and wreck particles.
template <typename Pool>
int active_count(const Pool& pool) {
  int n = 0;
  for (const auto& r : pool) n += r.active != 0;
  return n;
}

template <typename Pool>
int on_count(const Pool& pool) {
  int n = 0;
  for (const auto& r : pool) n += r.on != 0;
  return n;
}

}  // namespace nova::test
