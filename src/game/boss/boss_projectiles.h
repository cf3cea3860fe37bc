// The boss's projectiles and drones: five fixed pools, emptied at boss-phase entry.
#pragma once
#include <array>

#include "game/stage/enemy.h"

namespace nova {

class StateWriter;

// The seeker, drone and cross-bullet pools and the beams are also emptied by each new game; the
// charge flashes only at boss-phase entry (a new game resets them to program start with the
// other boss records, which no play reads before the entry).

struct BossBeamRecord {
  int active = 0;
  float speed = 0;
  float x = 0;
  float top = 0, bottom = 0;  // playfield y of its two ends
  int age = 0;
};
constexpr int BOSS_BEAM_SLOTS = 30;
extern std::array<BossBeamRecord, BOSS_BEAM_SLOTS> BossBeam;

struct ChargeFlashRecord {
  int active = 0;
  float x = 0, y = 0, vx = 0, vy = 0;
  int age = 0;
  int kind = 0;  // 1..9: the pattern it fires at age 15
};
constexpr int CHARGE_FLASH_SLOTS = 100;
extern std::array<ChargeFlashRecord, CHARGE_FLASH_SLOTS> ChargeFlash;

struct CrossBulletRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;  // 0..7
  int hit_points = 0;
};
constexpr int CROSS_BULLET_SLOTS = 100;
extern std::array<CrossBulletRecord, CROSS_BULLET_SLOTS> CrossBullet;

struct SeekerRecord {
  int active = 0;
  float x = 0, y = 0;
  float heading = 0;  // game degrees
  float turn_rate = 0;
  int turn_dir = 0;                // +1 or -1
  int home_from = 0, home_to = 0;  // the ages between which it homes on the ship
  int age = 0;
  int frame = 0;  // 0..2
  float base_speed = 0, speed = 0;
  float spin = 0;  // the sprite's rotation, game degrees
};
constexpr int SEEKER_SLOTS = 20;
extern std::array<SeekerRecord, SEEKER_SLOTS> Seeker;

// Drones are Enemy records: active, flash, hit_points, age, turn (spin direction), vx, vy,
// speed (the launch heading, radians), x, y, heading (the sprite's rotation) and score.
constexpr int DRONE_SLOTS = 20;
extern std::array<Enemy, DRONE_SLOTS> Drone;

// The spawners the boss script calls; each takes the first free slot of its pool and does
// nothing when the pool is full. Angles are game degrees; the drone's launch is in radians.
void spawn_boss_beam(float x, float y, float speed);
void spawn_charge_flash(float x, float y, float vx, float vy, int kind);
void spawn_cross_bullets(float x, float y, float angle);
void spawn_seeker(float x, float y, float heading, float turn_rate, int turn_dir, int home_from, int home_to,
                  float speed);
void spawn_drone(float x, float y, float launch);

void dump_boss_projectile_state(StateWriter& w);

}  // namespace nova
