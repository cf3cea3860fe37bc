// hand_strike_enemies: the flying hand punches every enemy it touches, hardest early in its
// flight, and counts its kills for the chain bonus.
#include "audio/sound.h"
#include "core/modes.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/blast_rings.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"

namespace nova {

namespace {

enum StrikeGate {
  GATE_NONE,
  GATE_FADED_IN,     // a fader only once it is solid (age 251 on)
  GATE_NOT_BURSTING  // a burst pod only before it bursts (frame 0 or 1)
};

// One pool's row: the box around the truncated centre and what a kill leaves behind.
struct StrikeRule {
  EnemyType pool;
  int left, top, right, bottom;  // offsets from the truncated centre
  StrikeGate gate;
  int explosion;
  int debris;  // 0: no debris at all
  bool ring;
  bool sound;
};

// The pools in the order they are struck: the order decides who is hit first and the pitch of
// each explosion along the chain.
constexpr StrikeRule STRIKE_RULES[] = {
    {ENEMY_FIGHTER, -8, -8, 8, 8, GATE_NONE, 30, 10, false, true},
    {ENEMY_GROUND_GUN, -12, -12, 12, 12, GATE_NONE, 40, 10, false, true},
    {ENEMY_CARRIER, -12, -24, 12, 24, GATE_NONE, 45, 20, true, true},
    {ENEMY_CARRIER_RIDER, -12, -12, 12, 12, GATE_NONE, 40, 10, true, true},
    {ENEMY_LOW_FLIER, -8, -8, 8, 8, GATE_NONE, 30, 10, false, true},
    {ENEMY_HUNTER, -8, -8, 8, 16, GATE_NONE, 45, 20, true, true},
    {ENEMY_POD_SHIP, -60, -30, 60, 30, GATE_NONE, 55, 20, true, true},
    {ENEMY_DRIFTER, -8, -8, 8, 8, GATE_NONE, 40, 10, false, true},
    {ENEMY_BOX_PATROL, -8, -8, 8, 8, GATE_NONE, 40, 10, false, true},
    {ENEMY_MISSILE_SHIP, -32, -32, 32, 32, GATE_NONE, 55, 20, false, true},
    {ENEMY_LOOPER, -8, -8, 8, 8, GATE_NONE, 40, 10, false, true},
    {ENEMY_SPIN_TURRET, -8, -8, 8, 8, GATE_NONE, 40, 10, false, true},
    {ENEMY_GUNSHIP, -16, -8, 16, 8, GATE_NONE, 35, 10, false, true},
    {ENEMY_BATTLESHIP, -32, -16, 32, 16, GATE_NONE, 50, 20, false, true},
    {ENEMY_WEAVER, -8, -8, 8, 8, GATE_NONE, 30, 10, false, true},
    {ENEMY_FADER, -8, -8, 8, 8, GATE_FADED_IN, 35, 10, false, true},
    {ENEMY_AIMING_CRUISER, -16, -16, 16, 16, GATE_NONE, 45, 20, false, true},
    {ENEMY_BURST_POD, -6, -6, 6, 6, GATE_NOT_BURSTING, 40, 0, false, false},
};

constexpr int HOMING_BOMB_POINTS = 50;

bool passes_gate(const Enemy& e, StrikeGate gate) {
  switch (gate) {
    case GATE_FADED_IN:
      return e.age >= 251;
    case GATE_NOT_BURSTING:
      return e.frame <= 1;
    default:
      return true;
  }
}

Rect hand_box() {
  return Rect{static_cast<int>(Hand.x - 32), static_cast<int>(Hand.y - 32), static_cast<int>(Hand.x + 32),
              static_cast<int>(Hand.y + 32)};
}

Rect box_around(float x, float y, int left, int top, int right, int bottom) {
  const int tx = static_cast<int>(x), ty = static_cast<int>(y);
  return Rect{tx + left, ty + top, tx + right, ty + bottom};
}

void count_kill(int value) {
  Hand.kills += 1;
  Hand.kill_value += value;
}

void strike_pool(const StrikeRule& rule, const Rect& hand, int damage) {
  for (Enemy& e : enemy_pool(rule.pool)) {
    if (!e.active || !passes_gate(e, rule.gate)) continue;
    if (rects_overlap(box_around(e.x, e.y, rule.left, rule.top, rule.right, rule.bottom), hand)) {
      e.hit_points -= damage;  // 0 at the end of the flight: still a flash and a punch
      e.flash = 1;
      e.shake = 15;
      if (rule.sound && sound_enabled) trigger_sound(SOUND_PANCH, 0, sound_pan(Hand.x));
    }
    // Hit or not: an enemy already worn down by something else falls to the hand too.
    if (e.hit_points >= 1) continue;
    Score += e.score;
    e.active = 0;
    e.flash = 0;
    spawn_enemy_explosion(e, rule.explosion);
    if (rule.debris > 0) spawn_debris(e.x, e.y, rule.debris);
    spawn_spark_fan(Hand.angle);
    if (rule.ring) spawn_blast_ring(e.x, e.y);
    count_kill(e.score);
  }
}

// Homing bombs are no Enemy records: no flash, no shake, no sound, a fixed value, and an
// explosion made from a record holding only the bomb's drift and position.
void strike_homing_bombs(const Rect& hand, int damage) {
  for (HomingBombRecord& b : HomingBomb) {
    if (!b.active) continue;
    if (rects_overlap(box_around(b.x, b.y, -4, -8, 4, 8), hand)) b.hit_points -= damage;
    if (b.hit_points >= 1) continue;
    Score += HOMING_BOMB_POINTS;
    b.active = 0;
    explode_homing_bomb(b);
    spawn_spark_fan(Hand.angle);
    count_kill(HOMING_BOMB_POINTS);
  }
}

}  // namespace

void hand_strike_enemies() {
  // The punch lands on two frames of every six, while the hand flies out.
  if (!(Player.life >= 1 && FrameCounters.cycle6 <= 1 && Hand.timer >= 1 && Hand.timer <= 100)) return;
  const Rect hand = hand_box();
  const int damage = static_cast<int>((100 - Hand.timer) * 0.25);  // 24 down to 0 from timer 97
  for (const StrikeRule& rule : STRIKE_RULES) strike_pool(rule, hand, damage);
  strike_homing_bombs(hand, damage);
}

}  // namespace nova
