// The boss-phase tests' starting world: the boss phase entered (the boss at its entry values),
// the ship alive at (160, 400), seed 24680. What the boss script would compute (position, arm
// joints) the tests set themselves.
#pragma once
#include <cmath>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/player/player.h"
#include "support/world.h"

namespace nova::test {

constexpr std::uint32_t BOSS_TEST_SEED = 24680;

// The records as the boss phase's entry leaves them.
inline void enter_boss_state() {
  boss_phase = 1;
  BossTimer = 18000;
  BossPhaseCounter = 0;
  EndingClock = 0;
  RescueState = 1;
  Boss = BossState{};
  Boss.x = Boss.draw_x = 50;
  Boss.y = Boss.draw_y = 580;
  Boss.fade = 255;
  Boss.hit_points = 4900;
  Boss.core_x = 50;
  Boss.core_y = 596;
  for (BossArmState& arm : BossArm) {
    arm = BossArmState{};
    arm.bend = 180;
    arm.hit_points = 3800;
    arm.ring_index = 99;
  }
  BossArm[BOSS_ARM_LEFT].angle = 65;
  BossArm[BOSS_ARM_RIGHT].angle = 295;
}

inline void reset_boss_world() {
  reset_world(BOSS_TEST_SEED);
  GameMode = MODE_PLAY;
  enter_boss_state();
  Player.x = 160.0f;
  Player.y = 400.0f;
  Player.zoom = 0.0f;
  Player.life = 10;
  Player.controls_enabled = 1;
}

// The boss in its fighting place with its elbows where the arm geometry puts them (shoulder
// 64 pixels along the bend), at boss-phase frame t.
inline void place_boss(float x, float y, double t) {
  BossPhaseCounter = t;
  Boss.x = Boss.draw_x = x;
  Boss.y = Boss.draw_y = y;
  Boss.alpha = Boss.tint = 255;
  const float pivot_x[2] = {x - 35, x + 32};
  for (int i = 0; i < 2; ++i) {
    BossArmState& arm = BossArm[i];
    const double r = deg_to_rad(static_cast<int>(arm.bend));
    arm.shoulder = {pivot_x[i], y + 2};
    arm.elbow = {static_cast<float>(pivot_x[i] + 64 * nova::cos(r)), static_cast<float>(y + 2 + 64 * nova::sin(r))};
  }
}

}  // namespace nova::test
