// update_boss: one frame of the boss's script on the boss-phase counter — the arrival, the attack
// cycle, the arms, the smoothed drawing position and the fall after the body is destroyed.
#include <cmath>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_script.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"

namespace nova {

namespace {

double pulse_wave() { return nova::cos(deg_to_rad(FrameCounters.pulse - 128)); }

void animate_body() {
  if (FrameCounters.cycle16 == 5) {
    Boss.frame += 1;
    if (Boss.frame > 3) Boss.frame = 0;
  }
}

// Dim and fast past the screen, throwing sparks.
void climb_past(double t) {
  BossState& b = Boss;
  if (FrameCounters.cycle3 == 0) {
    const int s = rand_int(16, 32);
    const int dy = rand_int(60, 80);
    const int dx = rand_int(-32, 32);
    spawn_boss_spark(b.x + dx, b.y + dy, s);
  }
  add(b.y, -2.4);
  add(b.x, 0.18);
  add(b.x, nova::cos(t * 0.016) * 0.5);
  add(b.x, nova::cos(t * 0.8) * 0.5);
}

// Shudders with the boss sound and throws the arms open.
void shudder(double t) {
  BossState& b = Boss;
  BossArmState& l = left_arm();
  BossArmState& r = right_arm();
  if (t == 4000) start_boss_sound(SOUND_BOSS);
  add(b.x, nova::cos(t * 2) * 1.5);
  add(b.y, -pulse_wave() * 0.16);
  if (l.bend < 300) add(l.bend, 1.2);
  if (r.bend > 60) add(r.bend, -1.2);
  add(l.angle, 2.4);
  add(r.angle, -2.4);
  l.trail_on = r.trail_on = 1;
}

// Folds the arms to their fighting pose.
void settle(double t) {
  BossArmState& l = left_arm();
  BossArmState& r = right_arm();
  add(Boss.y, -pulse_wave() * 0.16);
  if (l.bend > 225) add(l.bend, -0.2);
  if (r.bend < 135) add(r.bend, 0.2);
  add(l.angle, -0.394);
  add(r.angle, 0.394);
  if (t > 4150) l.trail_on = r.trail_on = 0;
}

void arrive(double t) {
  BossState& b = Boss;
  if (t >= 4500) {
    b.tint = b.alpha = 255;
    return;
  }
  // Alpha climbs from 0 at T 1251 to 254 at T 2524, so it stays in range. This comes before the
  // movement, whose branches put the tint back to 255 at 2250 and from 2501.
  if (t > 1250 && t < 2525) {
    b.tint = 128;
    b.alpha = static_cast<int>((t - 1250) * 0.2);
  }
  if (t > 1500 && t < 2250) {
    climb_past(t);
  } else if (t == 2250) {  // back in from above
    b.x = 160;
    b.y = -200;
    b.tint = 255;
  } else if (t > 2500 && t < 4000) {
    // From y -200, 1499 frames of 0.2 bring the boss down to about y 100.
    add(b.y, 0.2);
    b.tint = 255;
  } else if (t >= 4000 && t < 4100) {
    shudder(t);
  } else if (t >= 4100 && t < 4400) {
    settle(t);
  }
}

void save_pose() {
  BossPose.x = Boss.x;
  BossPose.y = Boss.y;
  for (int i = 0; i < 2; ++i) {
    BossPose.bend[i] = BossArm[i].bend;
    BossPose.angle[i] = BossArm[i].angle;
  }
}

void run_attack_cycle() {
  for (const AttackRow& row : ATTACK_TABLE) {
    const double t = BossPhaseCounter;  // the restart row changes it for the rows below
    if (t >= row.from && t < row.until) row.action(t);
  }
}

// A destroyed arm's upper arm hangs down and twitches.
void hang_destroyed_arms() {
  // The bend is set afresh, not added to, so the twitch cannot drift, and it overrides what the
  // attack rows did to this arm.
  if (left_arm().hit_points < 1) left_arm().bend = static_cast<float>(225 + rand_float(-2, 2));
  if (right_arm().hit_points < 1) right_arm().bend = static_cast<float>(135 + rand_float(-2, 2));
}

void snap_straight_angles() {
  for (BossArmState& a : BossArm)
    if (a.angle > 179.99 && a.angle < 180.01) a.angle = 180;
}

// Closes a fifth of the gap per call: drawn 100 with target 110 becomes 102. Within 1 of the
// target it stays put, which keeps it from creeping forever.
void smooth(float& drawn, float target) {
  const float step = static_cast<float>(std::fabs(drawn - target) * 0.2);
  if (drawn > target + 1) {
    drawn -= step;
  } else if (drawn < target - 1) {
    drawn += step;
  }
}

void place_core() {
  BossState& b = Boss;
  b.core_x = b.x;
  b.core_y = static_cast<float>(b.y + 16 + nova::cos(deg_to_rad(FrameCounters.spin_angle)) * 1.5);
  BossWreck.x = b.core_x;
  BossWreck.y = b.core_y;
}

// Sinking to y 600 with explosions; below 480 the core piece breaks away toward (160, 100).
void fall_apart() {
  BossState& b = Boss;
  BossWreckState& w = BossWreck;
  b.shake = 10;
  if (b.y < 600) {
    b.tint = 220;
    if (FrameCounters.cycle51 == 30 && b.y < 590) {
      const int dy = rand_int(-30, 80);
      const int dx = rand_int(-60, 60);
      spawn_explosion(b.x + dx, b.y + dy, 45);
    }
    add(b.y, 0.4);
  }
  if (b.y <= 480) {
    w.x = b.x;
    w.y = b.y + 16;
    w.vx = static_cast<float>((160 - b.x) * 0.001);
    w.vy = static_cast<float>((100 - w.y) * 0.001);
    const int r1 = rand_int(-32, 32);
    const int r2 = rand_int(-32, 64);
    if (FrameCounters.cycle11 == 3) {
      spawn_smoke(b.x + r1, b.y + 32, rand_int(0, 10));
      if (rand_int(0, 5) == 0) spawn_large_explosion(b.x + r1, b.y + r2);
    }
  }
  if (EndingClock > 0 && EndingClock <= 500) {
    if (EndingClock < 50 && FrameCounters.cycle11 == 0) spawn_explosion(b.x + rand_int(-60, 60), b.y, 150);
    b.tint = 255;
    w.x += w.vx;
    w.y += w.vy;
    w.scale += 1;
    w.rotation += 4;
    if (w.rotation > 359) w.rotation -= 360;
    add(w.vy, 0.004);
  }
}

void smoke_from_destroyed_arms() {
  const BossArmState& l = left_arm();
  const BossArmState& r = right_arm();
  if (l.hit_points < 1 && FrameCounters.cycle11 == 0 && rand_int(0, 10) < 9) spawn_smoke(l.elbow.x, l.elbow.y - 5, 0);
  if (r.hit_points < 1 && FrameCounters.cycle11 == 10 && rand_int(0, 10) < 9) spawn_smoke(r.elbow.x, r.elbow.y - 5, 0);
}

}  // namespace

void update_boss() {
  BossState& b = Boss;
  const double t = BossPhaseCounter;
  animate_body();
  arrive(t);
  if (t == 4385) save_pose();  // once: later cycles restart at 4386
  if (b.hit_points > 0) run_attack_cycle();
  hang_destroyed_arms();
  snap_straight_angles();
  place_boss_arms();
  smooth(b.draw_x, b.x);
  smooth(b.draw_y, b.y);
  if (b.hit_points > 0) place_core();
  record_arm_rings();
  // Counts before fall_apart, which therefore sees 1 in the first counted frame. The cap stops the
  // clock at 99999.
  if (b.hit_points < 1 && b.y > 480 && EndingClock < 99999) EndingClock += 1;
  // Has to follow arrive, which sets the tint to 255 from T 4500 and would otherwise undo the 220
  // of the fall.
  if (b.hit_points < 1) fall_apart();
  smoke_from_destroyed_arms();
}

}  // namespace nova
