// The player's shots in the boss phase: shots_strike_boss (body, then the arms) and
// damage_drones_by_shots.
#include "game/boss/boss.h"
#include "game/boss/boss_hits.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/panel/score.h"
#include "game/player/player.h"
#include "game/player/shots.h"

namespace nova {

// Turns the player's shots into damage: shot_damage_in_rect returns the damage found in a target's
// box, which comes off its hit points and makes it flash when above zero. The body goes before the
// arms, and its destruction ends shots_strike_boss, so arms that fall with it earn no score of
// their own.
void shots_strike_boss() {
  if (!(Player.life > 0 && boss_in_reach())) return;  // until then shots pass through
  if (Boss.hit_points > 0) {
    const int d = shot_damage_in_rect(boss_body_box());
    Boss.hit_points -= d;
    if (d > 0) Boss.flash = 2;
    if (Boss.hit_points <= 0) {
      destroy_boss_body();
      return;
    }
  }
  for (BossArmState& arm : BossArm) {
    if (arm.hit_points <= 0) continue;
    const int d = shot_damage_in_rect(boss_arm_box(arm));
    arm.hit_points -= d;
    if (d > 0) arm.flash = 2;
    if (arm.hit_points <= 0) {
      Score += BOSS_ARM_SCORE;
      Boss.shake = 15;
    }
  }
}

void damage_drones_by_shots() {
  if (Player.life <= 0) return;
  for (Enemy& drone : Drone) {
    if (!drone.active) continue;
    const int d = shot_damage_in_rect(box_around_centre(drone.x, drone.y, 8, 8));
    drone.hit_points -= d;
    if (d > 0) drone.flash = 1;
    // Tested even when no shot landed, so an active drone already at zero is destroyed here.
    if (drone.hit_points <= 0) destroy_drone(drone, 30);
  }
}

}  // namespace nova
