// The ship's collisions: enemy bullets and enemy bodies each cost it a hit of 3 life units.
#include <span>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/practice.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/player/bomb.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"

namespace nova {

// The hurt flag and the bomb are looked at once per operation, not per contact: everything
// that overlaps the ship in the same frame hits it. In an immune practice nothing does.
bool ship_can_be_hit() { return Player.life > 0 && Player.hurt == 0 && Bomb.active == 0 && !Practice.immune; }

void take_ship_hit() {
  if (sound_enabled) trigger_sound(SOUND_DAMAGE, 0, sound_pan(Player.x));
  Player.life -= HIT_COST;
  if (Player.life > 0) Player.hurt = 1;
}

namespace {

Rect ship_bullet_box() {
  const int px = static_cast<int>(Player.x);
  const int py = static_cast<int>(Player.y);
  return {px - 6, py - 8, px + 6, py + 8};
}

Rect ship_body_box() {
  const int px = static_cast<int>(Player.x);
  const int py = static_cast<int>(Player.y);
  return {px - 4, py - 6, px + 4, py + 6};
}

// The rectangle of a bullet or body: its centre +- the half sizes, each edge truncated.
Rect box_around(float x, float y, int half_width, int half_height) {
  const float hw = static_cast<float>(half_width);
  const float hh = static_cast<float>(half_height);
  return {static_cast<int>(x - hw), static_cast<int>(y - hh), static_cast<int>(x + hw), static_cast<int>(y + hh)};
}

// A bullet on the ship: a hit, and the bullet is gone. Returns whether it touched.
template <typename Bullet>
bool bullet_hits(Bullet& b, const Rect& ship, int half_width, int half_height) {
  if (!b.active || !rects_overlap(box_around(b.x, b.y, half_width, half_height), ship)) return false;
  take_ship_hit();
  if (Player.life <= 0) spawn_debris(Player.x, Player.y, 20);
  b.active = 0;
  return true;
}

template <typename Pool>
void hit_by_pool(Pool& pool, const Rect& ship, int half_width, int half_height) {
  for (auto& b : pool) bullet_hits(b, ship, half_width, half_height);
}

// A beam is tested along its length, short of its two ends.
void hit_by_boss_beams(const Rect& ship) {
  for (BossBeamRecord& b : BossBeam) {
    if (!b.active) continue;
    const Rect beam{static_cast<int>(b.x - 2), static_cast<int>(b.top + 5), static_cast<int>(b.x + 2),
                    static_cast<int>(b.bottom - 5)};
    if (!rects_overlap(beam, ship)) continue;
    take_ship_hit();
    if (Player.life <= 0) spawn_debris(Player.x, Player.y, 20);
    b.active = 0;
  }
}

// A falling bomb that reaches the ship explodes where it is, with its drift.
void hit_by_homing_bombs(const Rect& ship) {
  for (HomingBombRecord& b : HomingBomb) {
    if (!bullet_hits(b, ship, 4, 8)) continue;
    explode_homing_bomb(b);
  }
}

// One pool of enemies through player_touch_enemy; min_age > 0 spares the younger ones.
void touch_pool(std::span<Enemy> pool, int half_width, int half_height, int min_age = 0) {
  for (Enemy& e : pool) {
    if (min_age > 0 && !(e.age > min_age)) continue;
    e = player_touch_enemy(e, half_width, half_height);
  }
}

}  // namespace

// The bullet pools in the order they are tested. The cross bullets count only once the boss
// phase has begun counting.
void player_hit_by_bullets() {
  if (!ship_can_be_hit()) return;
  const Rect ship = ship_bullet_box();
  hit_by_pool(RoundBullet, ship, 4, 4);
  hit_by_pool(KindBullet, ship, 4, 4);
  hit_by_pool(CarrierBomb, ship, 8, 8);
  hit_by_pool(SpinningShot, ship, 12, 12);
  hit_by_pool(Spinner, ship, 12, 12);
  hit_by_pool(RisingShot, ship, 4, 4);
  hit_by_pool(PodBullet, ship, 4, 4);
  hit_by_pool(HomingMissile, ship, 3, 3);
  hit_by_boss_beams(ship);
  hit_by_pool(Seeker, ship, 10, 10);
  hit_by_homing_bombs(ship);
  if (BossPhaseCounter > 0) hit_by_pool(CrossBullet, ship, 4, 4);
}

// Every enemy type that can ram the ship, in the order they are tested; the other pools
// (ground guns, pod ships, drifters, spin turrets, burst pods) cannot be touched.
void player_hit_by_enemies() {
  if (!ship_can_be_hit()) return;
  EnemyPoolSet& p = EnemyPools;
  touch_pool(p.fighter, 8, 8);
  touch_pool(p.carrier, 12, 24);
  touch_pool(p.carrier_rider, 12, 12);
  touch_pool(p.low_flier, 8, 8, 140);
  touch_pool(p.hunter, 16, 16);
  touch_pool(p.box_patrol, 8, 8);
  touch_pool(p.missile_ship, 32, 32);
  touch_pool(p.looper, 8, 8);
  touch_pool(p.gunship, 8, 8);
  touch_pool(p.battleship, 32, 16, 150);
  touch_pool(p.weaver, 8, 8);
  touch_pool(p.fader, 10, 10, 250);
  touch_pool(p.aiming_cruiser, 12, 12);
}

// Ramming destroys the enemy but scores nothing.
Enemy player_touch_enemy(Enemy enemy, int half_width, int half_height) {
  if (!enemy.active) return enemy;
  if (!rects_overlap(box_around(enemy.x, enemy.y, half_width, half_height), ship_body_box())) return enemy;
  take_ship_hit();
  enemy.active = 0;
  enemy.hit_points = 0;
  spawn_enemy_explosion(enemy, 45);
  spawn_debris(enemy.x, enemy.y, 10);
  if (Player.life <= 0) spawn_debris(Player.x, Player.y, 20);
  return enemy;
}

}  // namespace nova
