// A clean world for the damage and loss tests: the player world plus empty enemy, bullet,
// effect and wreck pools, no bomb, a running rescue and the ship alive at (160, 400).
#pragma once

#include "frontend/game_data.h"
#include "game/boss/boss_phase.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/player/bomb.h"
#include "game/player/loss.h"
#include "game/player/rare_items.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "player_world.h"

namespace nova::test {

inline void reset_loss_world() {
  reset_player_world();
  EnemyPools = EnemyPoolSet{};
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
  WreckFire = {};
  WreckSmoke = {};
  WreckDebris = {};
  loss_spin_angle = 0;
  Bomb = BombState{};
  RareItems = {};
  for (int& flag : CollectedItems) flag = 0;
  RescueState = 1;
  BossPhaseCounter = 0;
  EndingClock = 0;
  world_frozen = 0;
  Player.x = 160.0f;
  Player.y = 400.0f;
  Player.zoom = 0.0f;
}

template <typename Pool>
int count_on(const Pool& pool) {
  int n = 0;
  for (const auto& r : pool) n += r.on != 0;
  return n;
}

template <typename Pool>
int count_active(const Pool& pool) {
  int n = 0;
  for (const auto& r : pool) n += r.active != 0;
  return n;
}

}  // namespace nova::test
