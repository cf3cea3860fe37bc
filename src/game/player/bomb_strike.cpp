// bomb_strike: the column of a running bomb against every enemy pool, the items and the enemy
// bullets of the stage.
#include <climits>

#include "audio/sound.h"
#include "core/modes.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/blast_rings.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"

namespace nova {

bool bomb_strikes_now() { return Player.life >= 1 && Bomb.active && FrameCounters.cycle6 <= 1; }

Rect bomb_rect() {
  const BombCorner& top_left = Bomb.corner[0];
  const BombCorner& bottom_right = Bomb.corner[2];
  return {static_cast<int>(top_left.x - 30), static_cast<int>(top_left.y), static_cast<int>(bottom_right.x + 30),
          static_cast<int>(bottom_right.y)};
}

namespace {

// One enemy pool in the column: its box around the truncated centre, the age it must have
// reached (younger ones are neither hit nor destroyed) and the size of its death effects.
struct BombRule {
  EnemyType pool;
  int left, top, right, bottom;
  int min_age;
  int explosion;
  int debris;
  bool ring;
};

constexpr int kAnyAge = INT_MIN;

// In the order the pools are struck: the order decides which kills find a free explosion,
// debris and ring slot.
constexpr BombRule kRules[] = {
    {ENEMY_FIGHTER, -8, -8, 8, 8, kAnyAge, 30, 10, false},
    {ENEMY_GROUND_GUN, -12, -12, 12, 12, kAnyAge, 40, 10, false},
    {ENEMY_CARRIER_RIDER, -12, -12, 12, 12, kAnyAge, 40, 10, true},
    {ENEMY_CARRIER, -12, -24, 12, 24, kAnyAge, 45, 20, true},
    {ENEMY_LOW_FLIER, -8, -8, 8, 8, 141, 30, 10, false},
    {ENEMY_HUNTER, -8, -8, 8, 16, kAnyAge, 45, 20, true},
    {ENEMY_POD_SHIP, -60, -30, 60, 30, kAnyAge, 55, 20, true},
    {ENEMY_DRIFTER, -8, -8, 8, 8, kAnyAge, 40, 10, false},
    {ENEMY_BOX_PATROL, -8, -8, 8, 8, kAnyAge, 40, 10, false},
    {ENEMY_MISSILE_SHIP, -32, -32, 32, 32, kAnyAge, 55, 20, false},
    {ENEMY_LOOPER, -8, -8, 8, 8, kAnyAge, 40, 10, false},
    {ENEMY_SPIN_TURRET, -8, -8, 8, 8, kAnyAge, 40, 10, false},
    {ENEMY_GUNSHIP, -16, -8, 16, 8, kAnyAge, 35, 10, false},
    {ENEMY_BATTLESHIP, -32, -16, 32, 16, kAnyAge, 50, 20, false},
    {ENEMY_WEAVER, -8, -8, 8, 8, kAnyAge, 30, 10, false},
    {ENEMY_FADER, -8, -8, 8, 8, 251, 35, 10, false},
    {ENEMY_AIMING_CRUISER, -16, -16, 16, 16, kAnyAge, 45, 20, false},
};

// Hit or not, an enemy left without hit points is destroyed here: bomb kills score, but they
// do not count for the hand's chain.
void strike_pool(const BombRule& rule, const Rect& bomb) {
  for (Enemy& e : enemy_pool(rule.pool)) {
    if (!e.active || e.age < rule.min_age) continue;
    const int tx = static_cast<int>(e.x), ty = static_cast<int>(e.y);
    bomb_hit(e, Rect{tx + rule.left, ty + rule.top, tx + rule.right, ty + rule.bottom}, bomb);
    if (e.hit_points >= 1) continue;
    Score += e.score;
    e.active = 0;
    e.flash = 0;
    spawn_enemy_explosion(e, rule.explosion);
    spawn_debris(e.x, e.y, rule.debris);
    if (rule.ring) spawn_blast_ring(e.x, e.y);
  }
}

// An item has one hit point, so the first strike that reaches it destroys it: its points are
// awarded, but it is lost to the hand.
void strike_items(const Rect& bomb) {
  for (Enemy& item : Item) {
    if (!item.active) continue;
    bomb_hit(item, box_around_centre(item.x, item.y, 8, 8), bomb);
    if (item.hit_points >= 1) continue;
    if (sound_enabled) trigger_sound(SOUND_BLOOD, 0, 0);
    Score += item.score;
    item.active = 0;
    item.flash = 0;
    spawn_item_burst(item.x, item.y);
  }
}

// A pod can be struck only before it bursts.
void strike_burst_pods(const Rect& bomb) {
  for (Enemy& e : EnemyPools.burst_pod) {
    if (!e.active || e.frame > 1 || !rects_overlap(box_around_centre(e.x, e.y, 6, 6), bomb)) continue;
    e.hit_points -= BOMB_DAMAGE;
    e.flash = 1;
    if (e.hit_points >= 1) continue;
    Score += e.score;
    e.active = 0;
    e.flash = 0;
    spawn_enemy_explosion(e, 40);
  }
}

void strike_homing_bombs(const Rect& bomb) {
  for (HomingBombRecord& b : HomingBomb) {
    if (!b.active || !rects_overlap(box_around_centre(b.x, b.y, 4, 8), bomb)) continue;
    b.hit_points -= BOMB_DAMAGE;
    if (b.hit_points >= 1) continue;
    Score += 50;
    b.active = 0;
    explode_homing_bomb(b);
  }
}

// Enemy bullets and the small enemies among them, in the order they are struck; the boss's
// beams last (they are only ever in flight in the boss phase).
void strike_bullets(const Rect& bomb) {
  bomb_sweep_bullets(RoundBullet, bomb, 4, 4);
  bomb_sweep_bullets(KindBullet, bomb, 4, 4);
  strike_burst_pods(bomb);
  strike_homing_bombs(bomb);
  bomb_sweep_bullets(CarrierBomb, bomb, 8, 8);
  bomb_sweep_bullets(SpinningShot, bomb, 8, 8);
  bomb_sweep_bullets(Spinner, bomb, 8, 8);
  bomb_sweep_bullets(RisingShot, bomb, 4, 4);
  bomb_sweep_bullets(PodBullet, bomb, 4, 4);
  bomb_sweep_bullets(HomingMissile, bomb, 3, 3);
  bomb_sweep_boss_beams(bomb);
}

}  // namespace

// A beam is struck along its length but for five pixels at each end, three to each side.
void bomb_sweep_boss_beams(const Rect& bomb) {
  for (BossBeamRecord& b : BossBeam) {
    if (!b.active) continue;
    const int x = static_cast<int>(b.x);
    const Rect beam{x - 3, static_cast<int>(b.top) + 5, x + 3, static_cast<int>(b.bottom) - 5};
    if (!rects_overlap(beam, bomb)) continue;
    b.active = 0;
    Score += 1;
  }
}

// Once the body has left the screen the rectangle lies above it and hits nothing, but the
// strike goes on for the bomb's whole 300 frames.
void bomb_strike() {
  if (!bomb_strikes_now()) return;
  const Rect bomb = bomb_rect();
  for (const BombRule& rule : kRules) strike_pool(rule, bomb);
  strike_items(bomb);
  strike_bullets(bomb);
}

}  // namespace nova
