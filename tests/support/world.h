// The whole game world put back to its program-start value, and the counters tests read it with.
#pragma once
#include <cstdint>

#include "core/modes.h"
#include "core/practice.h"
#include "core/random.h"
#include "frontend/game_data.h"
#include "frontend/title.h"
#include "game/boss/boss.h"
#include "game/boss/boss_phase.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/released_items.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/player/blast_rings.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/preboss_cutscene.h"
#include "game/player/scenery.h"
#include "game/player/score.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/timeline.h"
#include "input/controls.h"
#include "input/replay.h"

namespace nova::test {

// Every pool, record and flag of the modes, the input, the title and score file, the stage,
// the effects, the boss and the player, as a program holds them before its first frame, and the
// generator at `seed`. A fixture calls it first and then sets only what its tests need.
// The display, the sound and the music are not game state and stay as they are.
inline void reset_world(std::uint32_t seed) {
  // Modes and clocks.
  GameMode = MODE_TITLE;
  StageClock = 0;
  attract_demo = 0;
  boss_phase = 0;
  world_frozen = 0;
  play_setup_pending = 0;
  demo_interrupted = 0;
  picture_pages = 0;
  clear_pending = 0;
  replay_available = 0;
  title_counter = 0;
  colour_option = 1;
  FrameCounters = FrameCounterSet{};
  PracticeRequest = PracticeSettings{};
  Practice = PracticeSettings{};

  // The generator and where new games take their seeds from.
  seed_random(seed);
  ReplaySeed = 0;
  set_seed_override(false, 0);
  set_calendar_clock(nullptr);

  // Input and replays.
  ControlWord = ControlState{};
  joystick_present = 0;
  joystick_used = 0;
  ReplayLog = ReplayLogState{};
  replay_source = 0;
  set_demo_replay_path("");

  // Title, picture pages and the score file's numbers.
  fire_hold = 0;
  stick_hold = 0;
  title_autostart = 0;
  Title = TitleState{};
  Pages = PicturePageState{};
  for (int& flag : CollectedItems) flag = 0;
  ScoreSalt = 0;
  ScoreCheck = 0;

  // Boss and ending.
  BossPhaseCounter = 0;
  BossTimer = 0;
  EndingClock = 0;
  RescueState = 1;
  reset_boss_records();
  BossBeam = {};
  CrossBullet = {};
  Seeker = {};
  Drone = {};
  ReleasedItem = {};

  // Stage: enemies, items, the timeline and the enemy bullets.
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

  // Effects.
  Explosion = {};
  LargeExplosion = {};
  Spark = {};
  Debris = {};
  ShotSpark = {};
  ItemBurst = {};
  BossSpark = {};
  Smoke = {};
  HomingMissile = {};
  HomingMissileTrail = {};

  // The player: ship, hand, shots, bomb, score, scenery and the loss sequence.
  Player = PlayerState{};
  Hand = HandState{};
  HandTrail = HandTrailState{};
  DeliveredItems = {};
  PlayerShot = {};
  MuzzleSpark = {};
  shot_fire_timer = 0;
  BlastRing = {};
  Bomb = BombState{};
  BombSmoke = {};
  RareItems = {};
  Score = 0;
  HighScore = 0;
  chain_display_timer = 0;
  flash_timer = 0;
  flash_fill_colour = 0;
  ScrollSpeed = 1.8f;
  Scroll = ScrollState{};
  FarObject = FarObjectState{};
  Cloud = {};
  LossTimer = 0;
  WreckFire = {};
  WreckSmoke = {};
  WreckDebris = {};
  loss_spin_angle = 0;
  PrebossCutscene = PrebossCutsceneState{};
  TextLineShown = {};
  TextLineFill = {};
  CutsceneSpark = {};
  CutsceneDrifter = {};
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
