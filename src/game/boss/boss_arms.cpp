// The boss's arm kinematics: shoulder, elbow and claw of each arm from its two angles, the
// corners of the arm sprites, a destroyed forearm's fall, and the ribbon samples.
#include "core/modes.h"
#include "core/random.h"
#include "game/boss/boss.h"
#include "game/boss/boss_script.h"
#include "game/effects/explosions.h"

namespace nova {

namespace {

// Shoulder pivots relative to the body's top centre.
constexpr float SHOULDER_DX[2] = {-35, 32};
constexpr float SHOULDER_DY = 2;

// The corners sit at these offsets about each segment's axis (corner 0 first).
constexpr int UPPER_ARM_CORNERS[4] = {-18, 18, 162, 198};
constexpr int FOREARM_CORNERS[4] = {-26, 26, 154, 206};

BossPoint along(const BossPoint& from, double degrees, double length) {
  const Direction d = dir(degrees);
  return {static_cast<float>(from.x + d.x * length), static_cast<float>(from.y + d.y * length)};
}

void place_upper_arm(BossArmState& a, int arm) {
  const BossPoint p{Boss.x + SHOULDER_DX[arm], Boss.y + SHOULDER_DY};
  a.shoulder = p;
  a.elbow = along(p, a.bend, UPPER_ARM_LENGTH);
  const Direction axis = dir(a.bend);
  for (int k = 0; k < 4; ++k) {
    const Direction c = dir(static_cast<double>(a.bend) + UPPER_ARM_CORNERS[k]);
    a.upper_quad[k].x = static_cast<float>(p.x + axis.x * UPPER_ARM_CENTRE + c.x * UPPER_ARM_CORNER_RADIUS);
    a.upper_quad[k].y = static_cast<float>(p.y + axis.y * UPPER_ARM_CENTRE + c.y * UPPER_ARM_CORNER_RADIUS);
  }
}

void place_forearm_corners(BossArmState& a, const BossPoint& centre) {
  for (int k = 0; k < 4; ++k)
    a.forearm_quad[k] = along(centre, static_cast<double>(a.angle) + FOREARM_CORNERS[k], FOREARM_CORNER_RADIUS);
}

void place_living_forearm(BossArmState& a) {
  place_forearm_corners(a, along(a.elbow, a.angle, FOREARM_CENTRE));
  a.claw = along(a.elbow, a.angle, CLAW_REACH);
}

// A destroyed forearm spins and falls free from where its claw was; its elbow follows the claw.
void drop_forearm(BossArmState& a, int arm) {
  if (arm == BOSS_ARM_LEFT) {
    a.angle += 2;
    if (a.angle > 359) a.angle -= 360;
  } else {
    a.angle -= 2;
    if (a.angle < 0) a.angle += 360;
  }
  const BossPoint claw = a.claw;
  const BossPoint centre = along(claw, a.angle, WRECKED_FOREARM_REACH);
  a.claw.x = static_cast<float>(claw.x + (arm == BOSS_ARM_LEFT ? -0.4 : 0.4));
  a.claw.y += 1;
  place_forearm_corners(a, centre);
  a.elbow = claw;
  const int blast_phase = arm == BOSS_ARM_LEFT ? 50 : 0;
  if (FrameCounters.cycle51 == blast_phase) {
    const int dy = rand_int(-60, 60);
    const int dx = rand_int(-60, 60);
    spawn_explosion(centre.x + dx, centre.y + dy, 45);
  }
}

}  // namespace

void place_boss_arms() {
  for (int arm = 0; arm < 2; ++arm) {
    BossArmState& a = BossArm[arm];
    place_upper_arm(a, arm);
    if (a.hit_points > 0) {
      place_living_forearm(a);
    } else {
      drop_forearm(a, arm);
    }
  }
}

void record_arm_rings() {
  for (BossArmState& a : BossArm) {
    if (a.hit_points <= 0) continue;
    a.ring[a.ring_index] = {a.elbow, along(a.elbow, a.angle, RIBBON_REACH)};
    a.ring_index += 1;
    if (a.ring_index == BOSS_RING_ENTRIES) a.ring_index = 0;
  }
}

}  // namespace nova
