// The actions of the boss's attack cycle, one per row of the attack table: body moves, arm swings
// by schedule, the projectiles each row launches and its sounds.
#include <cmath>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/boss_script.h"
#include "game/effects/particles.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"

namespace nova {

namespace {

// Takes both arms at once and does not look at hit points, so a destroyed arm's flag changes too.
void set_trails(int on) {
  left_arm().trail_on = on;
  right_arm().trail_on = on;
}

void apply_schedule(float& rate, RateSchedule schedule, double t, float current, BossArmState& arm) {
  for (const RateStep& s : schedule) {
    if (t < s.from || t >= s.until) continue;
    if (s.change == RATE_ADD) {
      add(rate, s.value);
    } else if (s.change == RATE_ZERO) {
      rate = 0;
    } else {
      const bool reached = s.value < 0 ? current <= s.limit : current >= s.limit;
      rate = reached ? 0.0f : static_cast<float>(s.value);
    }
    if (s.trail_off) arm.trail_on = 0;
  }
}

}  // namespace

// A channel that is still sounding is rewound, so two strikes close together are each heard from
// the beginning.
void start_boss_sound(int channel) {
  if (sound_enabled) play_sound(channel, sound_playing(channel) ? PLAY_REWIND : PLAY_START);
}

void boss_open_arms(double t) {
  add(Boss.y, -nova::cos(t * 0.01) * 0.3);
  if (arm_alive(BOSS_ARM_LEFT) && left_arm().bend < 270) add(left_arm().bend, 0.2);
  if (arm_alive(BOSS_ARM_RIGHT) && right_arm().bend > 90) add(right_arm().bend, -0.2);
  add(left_arm().angle, -nova::cos(t * 0.024) * 0.23);
  add(right_arm().angle, nova::cos(t * 0.024) * 0.23);
}

void boss_charge_volleys(double t) {
  // The bends tremble by three degrees. Only the left arm is tested for life here; a destroyed
  // arm's bend is replaced by its hanging bend later in the frame anyway.
  const bool open = FrameCounters.cycle6 < 2;
  if (arm_alive(BOSS_ARM_LEFT)) left_arm().bend = open ? 273.0f : 270.0f;
  right_arm().bend = open ? 87.0f : 90.0f;
  add(Boss.y, nova::cos(t * 0.2) * 0.1);
  if (FrameCounters.cycle6 == 2) {
    const float dy = static_cast<float>(rand_float(32, 48));
    const float dx = static_cast<float>(rand_float(-64, 64));
    spawn_charge_flash(Boss.x + dx, Boss.y + dy, 0, 0.4f, 1);
  }
}

void boss_swing(double t) {
  // Comes before the schedules on purpose: the ribbons are switched on again each frame, so a step
  // with trail_off has to clear the flag on every frame of its range.
  set_trails(1);
  if (t == 5500) {
    left_arm().swing_bend_rate = 1.0f;
    left_arm().swing_angle_rate = -0.5f;
    right_arm().swing_bend_rate = -1.0f;
    right_arm().swing_angle_rate = 0.5f;
  }
  if (t == 5625 && any_arm_alive()) start_boss_sound(SOUND_HAND);
  for (int i = 0; i < 2; ++i) {
    BossArmState& a = BossArm[i];
    apply_schedule(a.swing_bend_rate, SWING_BEND_SCHEDULE[i], t, a.bend, a);
    apply_schedule(a.swing_angle_rate, SWING_ANGLE_SCHEDULE[i], t, a.angle, a);
  }
  // The rates are added only after both schedules have run, so a change takes effect on the same
  // frame.
  for (BossArmState& a : BossArm) {
    a.bend += a.swing_bend_rate;
    a.angle += a.swing_angle_rate;
  }
  if (t > 5600 && t < 5900 && FrameCounters.cycle11 == 5) {
    // Aimed shots from the claws' outer corners.
    static constexpr int kTurn[2] = {320, 220};
    for (int i = 0; i < 2; ++i) {
      const BossArmState& a = BossArm[i];
      if (!arm_alive(i)) continue;
      // forearm_quad still holds the corners from the last place_boss_arms call, while the angle
      // passed on already includes this frame's swing.
      fire_round_bullets(FIRE_AIMED, a.forearm_quad[0].x, a.forearm_quad[0].y - 32, 1.0f, 0, 1,
                         static_cast<int>(static_cast<double>(a.angle) + kTurn[i]));
    }
  }
}

void boss_twin_flashes(double) {
  set_trails(0);
  if (FrameCounters.cycle6 == 3) spawn_charge_flash(Boss.x, Boss.y + 64, 0, 0, 2);
  if (FrameCounters.cycle6 == 0) spawn_charge_flash(Boss.x, Boss.y + 64, 0, 0, 3);
}

// The first frame only sets the speeds. After that vx eases from -2 to about -0.1 in some 190
// frames and vy from -1 in some 225, while the tests on x and y stop the movement at the left and
// upper limits.
void boss_glide(double t) {
  BossState& b = Boss;
  if (t == 6360) {
    b.vx = -2.0f;
    b.vy = -1.0f;
    return;
  }
  if (b.x > 30) b.x += b.vx;
  if (b.y > 40) b.y += b.vy;
  if (b.vx < -0.1) add(b.vx, 0.01);
  if (b.vy < -0.1) add(b.vy, 0.004);
}

void boss_sway(double t) {
  BossState& b = Boss;
  add(b.y, nova::cos(t * 0.04) * 0.1);
  if (t == 6650) {
    b.vx = b.vy = 0;
  } else {
    if (t < 6700) add(b.vx, 0.02);
    if (t >= 6900 && t < 7000) add(b.vx, -0.02);
    if (t >= 7200 && t < 7300) add(b.vx, 0.02);
    if (t >= 7400) add(b.vx, -0.016);
  }
  b.x += b.vx + b.vy;
  if (FrameCounters.cycle51 == 50) spawn_boss_beam(b.x, 60, 0.7f);
  if (!any_arm_alive() && FrameCounters.cycle6 == 3) spawn_charge_flash(b.x, b.y + 64, 0, 0, 2);
}

void boss_weave_bends(double t) {
  add(left_arm().bend, nova::cos(t * 0.024) * 0.1);
  add(right_arm().bend, -nova::cos(t * 0.024) * 0.1);
}

namespace {

// Times are values of the phase counter and are compared for equality, so they must be whole
// numbers that the counter really passes through. Seeker times outside the launch window never
// fire.
struct StrikePlan {
  int arm;
  double start;                 // first frame of the strike
  float bend_rate, angle_rate;  // set at the start
  double sound[2];
  double seek_after, seek_before;  // the launch window, both ends excluded
  double seekers[3];
  int home_from, home_to;  // ages between which its seekers home on the ship
};

void strike(const StrikePlan& p, double t) {
  BossArmState& a = BossArm[p.arm];
  if (t == p.start) {
    a.trail_on = 1;
    a.strike_bend_rate = p.bend_rate;
    a.strike_angle_rate = p.angle_rate;
  }
  if ((t == p.sound[0] || t == p.sound[1]) && arm_alive(p.arm)) start_boss_sound(SOUND_HAND);
  apply_schedule(a.strike_bend_rate, STRIKE_BEND_SCHEDULE[p.arm], t, a.bend, a);
  apply_schedule(a.strike_angle_rate, STRIKE_ANGLE_SCHEDULE[p.arm], t, a.angle, a);
  a.bend += a.strike_bend_rate;
  a.angle += a.strike_angle_rate;
  if (t > p.seek_after && t < p.seek_before && arm_alive(p.arm)) {
    for (double at : p.seekers) {
      if (t == at) spawn_seeker(a.elbow.x, a.elbow.y + 64, a.bend, 2.0f, -1, p.home_from, p.home_to, 0.5f);
    }
  }
}

constexpr StrikePlan kLeftStrike = {BOSS_ARM_LEFT,      6700, 1.0f, -0.4f, {6815, 6940}, 6915, 7005,
                                    {6916, 6946, 6976}, 200,  300};
constexpr StrikePlan kRightStrike = {BOSS_ARM_RIGHT,     7000, -1.0f, 0.4f, {7115, 7240}, 7215, 7305,
                                     {7216, 7246, 7276}, 100,  200};

}  // namespace

void boss_left_strike(double t) { strike(kLeftStrike, t); }
void boss_right_strike(double t) { strike(kRightStrike, t); }

void boss_rear_up(double t) {
  BossState& b = Boss;
  BossArmState& l = left_arm();
  BossArmState& r = right_arm();
  add(b.y, -0.05);
  add(b.x, nova::cos(t * 0.6) * 0.3);
  if (l.bend < 330) add(l.bend, 0.16);
  if (l.angle < 359) add(l.angle, 0.3);
  if (r.bend > 30) add(r.bend, -0.16);
  if (r.angle > 1) add(r.angle, -0.3);
  if (t < 7900 && FrameCounters.cycle51 == 0) spawn_drone(b.x, b.y + 96, static_cast<float>(rand_float(0.3f, 2.84f)));
  if (t == 7850) b.lunge_dx = (Player.x - b.x) / 250;
}

// The boss first jumps up at 2 pixels a frame; 74 additions of 0.08 turn that into a fall of about
// 3.92. From 8140 the fall is braked until the speed has passed -0.1, which leaves a slow climb of
// about 0.11.
void boss_lunge(double t) {
  BossState& b = Boss;
  BossArmState& l = left_arm();
  BossArmState& r = right_arm();
  if (t == 8050 && any_arm_alive()) start_boss_sound(SOUND_HAND);
  if (t == 8000) {
    b.lunge_vy = -2.0f;
  } else if (t > 8000 && t < 8075) {
    add(b.lunge_vy, 0.08);
  }
  if (t >= 8140 && t < 8185 && b.lunge_vy > -0.1) add(b.lunge_vy, -0.096);
  if (t < 8250) b.x += b.lunge_dx;
  b.y += b.lunge_vy;
  if (t >= 8025 && t < 8250) {
    set_trails(1);
    if (l.bend > 180) add(l.bend, -0.8);
    if (l.angle > 90) add(l.angle, -1.7);
    if (r.bend < 180) add(r.bend, 0.8);
    if (r.angle < 270) add(r.angle, 1.7);
  }
  // If boss_return_and_swipe runs on this frame too, it must come afterwards, or this would clear
  // the ribbon it has just switched on for the swiping arm.
  if (t == 8250) set_trails(0);
}

namespace {

// The arm that does not swipe (or both) settles back toward the pose until T 8550; then both
// bends weave gently.
void return_arms(double t) {
  BossArmState& l = left_arm();
  BossArmState& r = right_arm();
  if (t >= 8550) {
    add(l.bend, nova::cos(t * 0.024) * 0.05);
    add(r.bend, -nova::cos(t * 0.024) * 0.05);
    return;
  }
  if (!l.swipe) {
    if (l.bend < BossPose.bend[0]) add(l.bend, 0.3);
    if (l.angle < BossPose.angle[0]) add(l.angle, 0.36);
  }
  if (!r.swipe) {
    if (r.bend > BossPose.bend[1]) add(r.bend, -0.3);
    if (r.angle > BossPose.angle[1]) add(r.angle, -0.36);
  }
}

// The swiping arm sweeps across for 70 frames, then comes back to its pose.
void swipe_arms(double t) {
  BossArmState& l = left_arm();
  BossArmState& r = right_arm();
  // From bend 180 the left arm reaches 300 in 50 of the 70 frames. One branch per side is enough
  // because boss_return_and_swipe marks at most one arm.
  if (t < 8320) {
    if (l.swipe) {
      if (l.bend < 300) add(l.bend, 2.4);
      if (l.angle < 300) add(l.angle, 3.8);
    } else if (r.swipe) {
      if (r.bend > 60) add(r.bend, -2.4);
      if (r.angle > 60) add(r.angle, -3.8);
    }
  } else if (t < 8550) {
    if (l.swipe) {
      if (l.bend > BossPose.bend[0]) add(l.bend, -0.6);
      if (l.angle > BossPose.angle[0]) add(l.angle, -0.72);
    } else if (r.swipe) {
      if (r.bend < BossPose.bend[1]) add(r.bend, 0.6);
      if (r.angle < BossPose.angle[1]) add(r.angle, 0.72);
    }
    if (t == 8548) set_trails(0);
  }
}

void launch_homing_fan() {
  static constexpr float kOffset[5][2] = {{-32, -80}, {-16, -88}, {0, -96}, {16, -88}, {32, -80}};
  for (int k = 0; k < 5; ++k) spawn_charge_flash(Boss.x + kOffset[k][0], Boss.y + kOffset[k][1], 0, 0.4f, 5 + k);
}

}  // namespace

void boss_return_and_swipe(double t) {
  BossState& b = Boss;
  if (t == 8400 && BossTimer > 400) launch_homing_fan();
  // Has to precede return_arms and swipe_arms, which read the swipe flags chosen here. The speeds
  // spread the way home over 750 frames: from y 380 to a pose at 80 is -0.4 a frame.
  if (t == 8250) {
    left_arm().swipe = 0;
    right_arm().swipe = 0;
    b.return_vx = (BossPose.x - b.x) / 750;
    b.return_vy = (BossPose.y - b.y) / 750;
    // Only a ship low on the screen draws a swipe, from the arm on its side.
    if (Player.y > 300) {
      BossArmState& a = b.x <= Player.x ? right_arm() : left_arm();
      a.swipe = 1;
      a.trail_on = 1;
    }
  }
  return_arms(t);
  if (t < 8550) swipe_arms(t);
  b.x += b.return_vx;
  if (b.y > BossPose.y) b.y += b.return_vy;
}

void boss_sparks_after_time(double) {
  if (BossTimer > 0 || FrameCounters.cycle3 != 0) return;
  const int s = rand_int(16, 32);
  const int dy = rand_int(100, 140);
  const int dx = rand_int(-32, 32);
  spawn_boss_spark(Boss.x + dx, Boss.y + dy, s);
}

// Snapping to the saved pose removes what the many small steps left over, so errors do not build
// up from cycle to cycle. With time left the counter jumps back; otherwise it runs on and the
// climb of boss_rise starts from zero.
void boss_restart_cycle(double) {
  BossState& b = Boss;
  b.x = BossPose.x;
  b.y = BossPose.y;
  for (int i = 0; i < 2; ++i) {
    BossArm[i].bend = BossPose.bend[i];
    BossArm[i].angle = BossPose.angle[i];
  }
  if (BossTimer <= 0) {
    b.rise_speed = 0;
  } else {
    BossPhaseCounter = 4385;  // the next frame is 4386
  }
}

// Reaches its full speed of 2 after about 400 frames, having climbed roughly 400 pixels.
void boss_rise(double) {
  if (Boss.rise_speed < 2) add(Boss.rise_speed, 0.005);
  Boss.y -= Boss.rise_speed;
}

// Clears the same flag that bomb_items clears when the item with param 0 bursts.
void boss_give_up(double) { RescueState = 0; }

}  // namespace nova
