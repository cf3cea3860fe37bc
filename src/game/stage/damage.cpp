// The shot damage checks of the enemy pools: each asks how much shot damage hits an enemy's box,
// lights it up, and replaces a destroyed enemy with its score, explosion, debris and ring.
#include <climits>

#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/blast_rings.h"
#include "game/player/player.h"
#include "game/player/shots.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"

namespace nova {

namespace {

// One member of the family: the box around the truncated centre, the gate (damage only while
// age > min_age) and the size of the death effects.
struct DamageRule {
  EnemyType pool;
  int left, top, right, bottom;  // offsets from the truncated centre
  int min_age;
  int explosion;
  int debris;
  bool ring;
};

constexpr int kNoGate = INT_MIN;

void apply_shot_damage(const DamageRule& rule) {
  for (Enemy& e : enemy_pool(rule.pool)) {
    const int tx = static_cast<int>(e.x);
    const int ty = static_cast<int>(e.y);
    const Rect box{tx + rule.left, ty + rule.top, tx + rule.right, ty + rule.bottom};
    if (!e.active) continue;
    if (!(e.age > rule.min_age)) continue;  // shots pass through and fly on
    const int damage = shot_damage_in_rect(box);
    e.hit_points -= damage;
    if (damage > 0) e.flash = 1;
    if (e.hit_points <= 0) {
      Score += e.score;
      e.active = 0;
      e.flash = 0;
      spawn_enemy_explosion(e, rule.explosion);
      spawn_debris(e.x, e.y, rule.debris);
      if (rule.ring) spawn_blast_ring(e.x, e.y);
    }
  }
}

void damage_with(const DamageRule& rule) {
  if (Player.life <= 0) return;
  apply_shot_damage(rule);
}

}  // namespace

void damage_burst_pods() {
  if (Player.life <= 0) return;
  for (Enemy& e : EnemyPools.burst_pod) {
    const int tx = static_cast<int>(e.x);
    const int ty = static_cast<int>(e.y);
    const Rect box{tx - 6, ty - 6, tx + 6, ty + 6};
    if (!e.active || e.frame >= 2) continue;  // a bursting pod cannot be hit
    const int damage = shot_damage_in_rect(box);
    e.hit_points -= damage;
    if (damage > 0) e.flash = 1;
    if (e.age > 2000) e.hit_points = 0;  // an old pod is destroyed, hit or not
    if (e.hit_points <= 0) {
      Score += e.score;
      e.active = 0;
      e.flash = 0;
      spawn_enemy_explosion(e, 35);
    }
  }
}

void damage_fighters() { damage_with({ENEMY_FIGHTER, -8, -8, 8, 8, kNoGate, 30, 10, false}); }
void damage_ground_guns() { damage_with({ENEMY_GROUND_GUN, -12, -12, 12, 12, kNoGate, 40, 10, false}); }
void damage_carriers() {
  if (Player.life <= 0) return;
  apply_shot_damage({ENEMY_CARRIER, -12, -24, 12, 24, kNoGate, 45, 20, true});
  apply_shot_damage({ENEMY_CARRIER_RIDER, -12, -12, 12, 12, kNoGate, 40, 10, true});
}
void damage_low_fliers() { damage_with({ENEMY_LOW_FLIER, -8, -8, 8, 8, 140, 30, 10, false}); }
void damage_hunters() { damage_with({ENEMY_HUNTER, -8, -8, 8, 16, kNoGate, 45, 20, true}); }
void damage_pod_ships() { damage_with({ENEMY_POD_SHIP, -60, -30, 60, 30, kNoGate, 55, 20, true}); }
void damage_drifters() { damage_with({ENEMY_DRIFTER, -8, -8, 8, 8, kNoGate, 40, 10, false}); }
void damage_box_patrols() { damage_with({ENEMY_BOX_PATROL, -8, -8, 8, 8, kNoGate, 40, 10, false}); }
void damage_missile_ships() { damage_with({ENEMY_MISSILE_SHIP, -32, -32, 32, 32, kNoGate, 55, 20, false}); }
void damage_loopers() { damage_with({ENEMY_LOOPER, -8, -8, 8, 8, kNoGate, 40, 10, false}); }
void damage_spin_turrets() { damage_with({ENEMY_SPIN_TURRET, -8, -8, 8, 8, kNoGate, 40, 10, false}); }
void damage_gunships() { damage_with({ENEMY_GUNSHIP, -16, -8, 16, 8, kNoGate, 35, 10, false}); }
void damage_battleships() { damage_with({ENEMY_BATTLESHIP, -32, -16, 32, 16, kNoGate, 50, 20, false}); }
void damage_weavers() { damage_with({ENEMY_WEAVER, -8, -8, 8, 8, kNoGate, 30, 10, false}); }
void damage_faders() { damage_with({ENEMY_FADER, -8, -8, 8, 8, 250, 35, 10, false}); }
void damage_aiming_cruisers() { damage_with({ENEMY_AIMING_CRUISER, -16, -16, 16, 16, kNoGate, 45, 20, false}); }

}  // namespace nova
