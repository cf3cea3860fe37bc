// Explosions and large explosions: the two pools, their spawners and the explosion sound.
#pragma once
#include <array>

namespace nova {

class RecordList;

class StateWriter;
struct Enemy;

struct ExplosionRecord {
  int active = 0;
  float drift_x = 0, drift_y = 0;  // the explosion moves by half of this per frame
  float x = 0, y = 0;
  int angle = 0;  // game degrees 0..359
  int size = 0;   // extra radius
  int age = 0;    // animation frame 0..15
};

struct LargeExplosionRecord {
  int active = 0;
  float spin = 0;  // +1 or -1
  float x = 0, y = 0;
  int angle = 0;  // game degrees 0..359
  int age = 0;    // starts at 16, ends at 100
};

constexpr int EXPLOSION_SLOTS = 20;
constexpr int LARGE_EXPLOSION_SLOTS = 10;
constexpr double EXPLOSION_CORNER = 22.627;  // 16 times the square root of 2
constexpr float EXPLOSION_UV_INSET = 0.004f;

extern std::array<ExplosionRecord, EXPLOSION_SLOTS> Explosion;                  // emptied by a new game
extern std::array<LargeExplosionRecord, LARGE_EXPLOSION_SLOTS> LargeExplosion;  // at boss entry

// Nothing at all when the enemy still has hit points; otherwise the sound first, then the
// explosion (drifting with the enemy's velocity) if a slot is free.
void spawn_enemy_explosion(const Enemy& enemy, int size);
// A still explosion; the sound only when a slot was taken and y < 550.
void spawn_explosion(float x, float y, int size);
// The boss's growing explosion; its sound only when a slot was taken.
void spawn_large_explosion(float x, float y);

// The explosion sound's frequency in Hz: 25000, rising by 500 per kill while the hand is out
// with a chain of two or more.
int explosion_frequency();

// Every active slot of both pools, by pool name.
void dump_explosions_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_explosion_records(RecordList& list);

}  // namespace nova
