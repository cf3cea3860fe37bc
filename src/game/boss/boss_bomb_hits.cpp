// The bomb in the boss phase: bomb_strike_boss_phase. The column damages the drones, and once
// the boss is in reach the body, the arms and the items, and wipes out the enemy projectiles.
#include "audio/sound.h"
#include "core/modes.h"
#include "game/boss/boss.h"
#include "game/boss/boss_hits.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"

namespace nova {

namespace {

constexpr int BOMB_DAMAGE = 9;

// Hit or not, a drone left without hit points is destroyed.
void bomb_drones(const Rect& bomb) {
  for (Enemy& drone : Drone) {
    if (!drone.active) continue;
    if (rects_overlap(box_around_centre(drone.x, drone.y, 8, 8), bomb)) {
      drone.hit_points -= BOMB_DAMAGE;
      drone.flash = 1;
    }
    if (drone.hit_points < 1) destroy_drone(drone, 30);
  }
}

// True when the body was destroyed (the strike ends there).
bool bomb_body(const Rect& bomb) {
  if (Boss.hit_points <= 0 || !rects_overlap(boss_body_box(), bomb)) return false;
  Boss.hit_points -= BOMB_DAMAGE;
  Boss.flash = 2;
  if (Boss.hit_points >= 1) return false;
  destroy_boss_body();
  return true;
}

void bomb_arms(const Rect& bomb) {
  for (BossArmState& arm : BossArm) {
    if (arm.hit_points <= 0 || !rects_overlap(boss_arm_box(arm), bomb)) continue;
    arm.hit_points -= BOMB_DAMAGE;
    arm.flash = 2;
    if (arm.hit_points < 1) {
      Score += BOSS_ARM_SCORE;
      Boss.shake = 30;
    }
  }
}

// Items burst without points; the boss item among them takes the rescue with it.
void bomb_items(const Rect& bomb) {
  for (Enemy& item : Item) {
    if (!item.active) continue;
    if (rects_overlap(box_around_centre(item.x, item.y, 8, 8), bomb)) {
      item.hit_points -= BOMB_DAMAGE;
      item.flash = 1;
    }
    if (item.hit_points >= 1) continue;
    trigger_untuned_sound(SOUND_BLOOD);
    if (item.param == 0) RescueState = 0;
    item.active = 0;
    item.flash = 0;
    spawn_item_burst(item.x, item.y);
  }
}

// Each projectile inside the column is removed for one point.
template <typename Pool>
void wipe_pool(Pool& pool, const Rect& bomb, int half) {
  for (auto& b : pool) {
    if (!b.active || !rects_overlap(box_around_centre(b.x, b.y, half, half), bomb)) continue;
    b.active = 0;
    Score += 1;
  }
}

void wipe_projectiles(const Rect& bomb) {
  wipe_pool(RoundBullet, bomb, 4);
  wipe_pool(KindBullet, bomb, 4);
  wipe_pool(HomingMissile, bomb, 3);
  bomb_sweep_boss_beams(bomb);
  wipe_pool(Seeker, bomb, 10);
  wipe_pool(CrossBullet, bomb, 4);
}

}  // namespace

// It strikes on two frames of every six.
void bomb_strike_boss_phase() {
  if (!(Player.life > 0 && Bomb.active && FrameCounters.cycle6 < 2)) return;
  const Rect bomb = bomb_rect();
  bomb_drones(bomb);
  if (!boss_in_reach()) return;
  if (bomb_body(bomb)) return;
  bomb_arms(bomb);
  bomb_items(bomb);
  wipe_projectiles(bomb);
}

}  // namespace nova
