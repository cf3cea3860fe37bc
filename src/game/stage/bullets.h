// Enemy bullets: the eight bullet pools, their spawners and their update-and-draw operations.
#pragma once
#include <array>

namespace nova {

class RecordList;

class StateWriter;

// Every pool below is emptied by each new game (the boss phase keeps them).

struct RoundBulletRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;  // 0..7
};

struct PodBulletRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;  // 0..3
  int age = 0;
};

struct KindBulletRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;  // 0..7
  int hit_points = 0;
  float kind = 0;  // 1 or 2: picture row and toughness
};

struct CarrierBombRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;  // 0..3
};

struct SpinningShotRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;       // 0..3
  int frame_step = 0;  // +1 or -1: the picture runs up and back down
  float angle = 0;     // degrees
};

struct SpinnerRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  float angle = 0;  // degrees
};

struct HomingBombRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;  // 0..1
  int hit_points = 0;
};

struct RisingShotRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;  // 0..2
  int age = 0;
};

constexpr int ROUND_BULLET_SLOTS = 100;
constexpr int POD_BULLET_SLOTS = 100;
constexpr int KIND_BULLET_SLOTS = 100;
constexpr int CARRIER_BOMB_SLOTS = 30;
constexpr int SPINNING_SHOT_SLOTS = 10;
constexpr int SPINNER_SLOTS = 20;
constexpr int HOMING_BOMB_SLOTS = 20;
constexpr int RISING_SHOT_SLOTS = 30;

extern std::array<RoundBulletRecord, ROUND_BULLET_SLOTS> RoundBullet;
extern std::array<PodBulletRecord, POD_BULLET_SLOTS> PodBullet;
extern std::array<KindBulletRecord, KIND_BULLET_SLOTS> KindBullet;
extern std::array<CarrierBombRecord, CARRIER_BOMB_SLOTS> CarrierBomb;
extern std::array<SpinningShotRecord, SPINNING_SHOT_SLOTS> SpinningShot;
extern std::array<SpinnerRecord, SPINNER_SLOTS> Spinner;
extern std::array<HomingBombRecord, HOMING_BOMB_SLOTS> HomingBomb;
// A destroyed homing bomb explodes (size 35) where it is, with its drift.
void explode_homing_bomb(const HomingBombRecord& b);
extern std::array<RisingShotRecord, RISING_SHOT_SLOTS> RisingShot;

// Modes of the spawner family.
enum BulletAimMode {
  FIRE_HEADING = 0,  // at `heading` (90 straight down), spread in hundredths of a radian
  FIRE_AIMED = 1,    // at the ship, spread in pixels added to the offset
};

// The spawner family: `count` bullets into the lowest free slots (the rest dropped when the pool
// runs out). Per bullet the draws are: frame (not for carrier bombs), the spread draw(s), then
// the speed draw when speed is exactly 0.
void fire_round_bullets(int mode, float x, float y, float speed, int spread, int count, int heading);
void fire_pod_bullets(int mode, float x, float y, float speed, int spread, int count, int heading);
void fire_kind_bullets(int mode, float x, float y, float speed, int spread, int count, int heading, int kind);
void fire_carrier_bombs(int mode, float x, float y, float speed, int spread, int count, int heading);

// Single shots: the first free slot, nothing when the pool is full.
void fire_spinning_shot(float x, float y);
void fire_spinner(float x, float y, float heading);  // enemy heading: 0 up, 90 right
void drop_homing_bomb(float x, float y);
void launch_rising_shot(float x, float y);

// The update-and-draw operations are declared in stage_ops.h. So are the two damage checks that
// shoot bullets down, damage_kind_bullets and damage_homing_bombs: they live in
// bullets_damage.cpp beside these pools.

// Every active slot of the eight pools, by pool name.
void dump_bullets_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_bullet_records(RecordList& list);

// A new game: every enemy bullet pool emptied.
void empty_enemy_bullets();

}  // namespace nova
