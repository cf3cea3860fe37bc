// The pieces update_boss is made of, shared by the script's files: the attack table and the
// rate schedules as data, the row actions, the arm geometry and the script's small helpers.
#pragma once
#include <array>
#include <cmath>
#include <span>

#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"

namespace nova {

// One row of the attack cycle: its action runs in every frame whose T (the boss-phase counter,
// a whole number) lies in from <= T < until. Rows are tested in table order and several windows
// overlap, so a frame may run several rows; a row sees what the rows above it did this frame.
struct AttackRow {
  double from, until;
  void (*action)(double t);
};
extern const std::array<AttackRow, 16> ATTACK_TABLE;

// The scheduled change of one angular rate in one sub-window of T (from <= T < until).
enum RateChange {
  RATE_ADD,     // rate += value every frame
  RATE_ZERO,    // rate = 0
  RATE_SETTLE,  // rate = value until the arm has reached limit (moving the way value points)
};
struct RateStep {
  double from, until;
  RateChange change;
  double value;
  float limit;
  bool trail_off;  // the arm's ribbon goes out as well
};
using RateSchedule = std::span<const RateStep>;

// [arm]: left 0, right 1.
extern const std::array<RateSchedule, 2> SWING_BEND_SCHEDULE, SWING_ANGLE_SCHEDULE;
extern const std::array<RateSchedule, 2> STRIKE_BEND_SCHEDULE, STRIKE_ANGLE_SCHEDULE;

// The rows' actions, in table order.
void boss_open_arms(double t);
void boss_charge_volleys(double t);
void boss_swing(double t);
void boss_twin_flashes(double t);
void boss_glide(double t);
void boss_sway(double t);
void boss_weave_bends(double t);
void boss_left_strike(double t);
void boss_right_strike(double t);
void boss_rear_up(double t);
void boss_lunge(double t);
void boss_return_and_swipe(double t);
void boss_sparks_after_time(double t);
void boss_restart_cycle(double t);
void boss_rise(double t);
void boss_give_up(double t);

// Arm geometry of this frame (left then right) and the ribbon samples of the living arms.
void place_boss_arms();
void record_arm_rings();

// Upper arm and forearm lengths, and the sprite corners about each axis.
constexpr double UPPER_ARM_LENGTH = 64;
constexpr double UPPER_ARM_CENTRE = 32;
constexpr double UPPER_ARM_CORNER_RADIUS = 50;
constexpr double FOREARM_CENTRE = 64;
constexpr double FOREARM_CORNER_RADIUS = 108;
constexpr double CLAW_REACH = 50;
constexpr double RIBBON_REACH = 110;
constexpr double WRECKED_FOREARM_REACH = 20;

// The unit vector of a game direction; the angle is truncated to whole degrees first.
struct Direction {
  double x, y;
};
inline Direction dir(double degrees) {
  const double r = deg_to_rad(static_cast<int>(degrees));
  return {nova::cos(r), nova::sin(r)};
}

inline BossArmState& left_arm() { return BossArm[BOSS_ARM_LEFT]; }
inline BossArmState& right_arm() { return BossArm[BOSS_ARM_RIGHT]; }

// A float of the records moved by a step worked out at double precision, stored back once.
inline void add(float& v, double step) { v = static_cast<float>(v + step); }

inline bool arm_alive(int arm) { return BossArm[arm].hit_points > 0; }
inline bool any_arm_alive() { return arm_alive(BOSS_ARM_LEFT) || arm_alive(BOSS_ARM_RIGHT); }

// The sound idiom without tuning: rewind a playing channel, start a stopped one.
void start_boss_sound(int channel);

}  // namespace nova
