// The hand in the boss phase: hand_strike_boss_phase punches the drones, the body and the arms;
// hand_grab_boss_item catches the boss item once the boss has fallen, or eats what it carries.
#include "audio/sound.h"
#include "core/modes.h"
#include "game/boss/boss.h"
#include "game/boss/boss_hits.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/particles.h"
#include "game/effects/sprite_drawing.h"
#include "game/panel/score.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/shots.h"
#include "game/stage/enemy.h"
#include "input/controls.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// The boss item grabbed by the hand: item kind 0, carried as the first rare item.
constexpr int BOSS_ITEM_KIND = 0;
constexpr int CARGO_RARE = 3;

Rect hand_box(double half) {
  return {static_cast<int>(Hand.x - half), static_cast<int>(Hand.y - half), static_cast<int>(Hand.x + half),
          static_cast<int>(Hand.y + half)};
}

void punch_sound() {
  if (sound_enabled) trigger_sound(SOUND_PANCH, 0, sound_pan(Hand.x));
}

// Hit or not, a drone left without hit points is destroyed, and counts for the chain.
void punch_drones(const Rect& fist, int damage) {
  for (Enemy& drone : Drone) {
    if (!drone.active) continue;
    if (rects_overlap(box_around_centre(drone.x, drone.y, 8, 8), fist)) {
      drone.hit_points -= damage;
      drone.flash = 1;
      punch_sound();
    }
    if (drone.hit_points >= 1) continue;
    destroy_drone(drone, 15);
    spawn_spark_fan(Hand.angle);
    Hand.kills += 1;
    Hand.kill_value += drone.score;
  }
}

// The flash, sparks, jitter and sound of a punch on the body or an arm.
void punch_boss_part(int& flash) {
  flash = 2;
  spawn_spark_fan(Hand.angle);
  Boss.shake = 15;
  punch_sound();
}

// True when the body was destroyed (the strike ends there).
bool punch_body(const Rect& fist, int damage) {
  if (Boss.hit_points <= 0 || !rects_overlap(boss_body_box(), fist)) return false;
  Boss.hit_points -= damage;
  punch_boss_part(Boss.flash);
  if (Boss.hit_points >= 1) return false;
  destroy_boss_body();
  return true;
}

void punch_arms(const Rect& fist, int damage) {
  for (BossArmState& arm : BossArm) {
    if (arm.hit_points <= 0 || !rects_overlap(boss_arm_box(arm), fist)) continue;
    arm.hit_points -= damage;
    punch_boss_part(arm.flash);
    if (arm.hit_points < 1) Score += BOSS_ARM_SCORE;
  }
}

// Eating whatever the hand carries gives a life unit, and in the boss phase fails the rescue.
void eat_cargo() {
  Hand.cargo = 0;
  if (Player.life < 10) Player.life += 1;
  spawn_item_burst(Hand.x, Hand.y);
  flash_timer = 10;
  RescueState = 0;
  trigger_untuned_sound(SOUND_BLOOD);
}

// The first item under the grab box: its points, and the boss item becomes the cargo.
void grab_item() {
  const Rect grab = hand_box(20);
  for (Enemy& item : Item) {
    if (!item.active || !rects_overlap(box_around_centre(item.x, item.y, 8, 8), grab)) continue;
    Hand.holding = 1;
    Score += item.score;
    item.active = 0;
    if (item.param == BOSS_ITEM_KIND) {
      Hand.cargo_slot = 0;
      RareItems[0] = 1;
      Hand.cargo = CARGO_RARE;
    }
    return;
  }
}

}  // namespace

// It lands on two frames of every six, while the hand flies out; the earlier in the flight,
// the harder (24 right after the throw, 0 in its last four frames).
void hand_strike_boss_phase() {
  if (!(Player.life >= 1 && FrameCounters.cycle6 <= 1)) return;
  if (Hand.timer < 1 || Hand.timer > 100) return;
  const Rect fist = hand_box(32);
  const int damage = static_cast<int>((100 - Hand.timer) * 0.25);
  punch_drones(fist, damage);
  if (!boss_in_reach()) return;
  if (punch_body(fist, damage)) return;
  punch_arms(fist, damage);
}

// Only once the boss has fallen and sunk (EndingClock 500): before that the hand neither
// shows its cargo nor grabs in the boss phase.
void hand_grab_boss_item() {
  if (!(Player.life > 0 && EndingClock >= 500)) return;
  if (Hand.timer > 0 && Hand.cargo != 0) {
    draw_carried_item();  // the same icon and label as in the stage
    if (ControlWord.hand || ControlWord.hand_down) eat_cargo();
  }
  if (Hand.timer < 1 || Hand.timer > 100 || Hand.holding != 0) return;
  if (Hand.cargo == 0) grab_item();
}

}  // namespace nova
