// Particles: sparks, debris, shot sparks, item bursts, boss sparks and smoke, with their spawners.
#pragma once
#include <array>

namespace nova {

class RecordList;

class StateWriter;

struct SparkRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int age = 0;
};

struct DebrisRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int frame = 0;  // 0..30
};

struct ShotSparkRecord {
  int active = 0;
  float x = 0, y = 0;
  int frame = 0;  // 0..5
};

struct ItemBurstRecord {
  int active = 0;
  float x = 0, y = 0;
  int frame = 0;  // 0..79
};

struct BossSparkRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int angle = 0;
  int size = 0;
  int age = 0;
};

struct SmokeRecord {
  int active = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int angle = 0;
  int size = 0;
  int age = 0;
};

constexpr int SPARK_SLOTS = 150;
constexpr int DEBRIS_SLOTS = 50;
constexpr int SHOT_SPARK_SLOTS = 20;
constexpr int ITEM_BURST_SLOTS = 20;
constexpr int BOSS_SPARK_SLOTS = 30;
constexpr int SMOKE_SLOTS = 50;

// Emptied by each new game, except Smoke; BossSpark and Smoke also at boss-phase entry.
extern std::array<SparkRecord, SPARK_SLOTS> Spark;
extern std::array<DebrisRecord, DEBRIS_SLOTS> Debris;
extern std::array<ShotSparkRecord, SHOT_SPARK_SLOTS> ShotSpark;
extern std::array<ItemBurstRecord, ITEM_BURST_SLOTS> ItemBurst;
extern std::array<BossSparkRecord, BOSS_SPARK_SLOTS> BossSpark;
extern std::array<SmokeRecord, SMOKE_SLOTS> Smoke;

// Up to 16 sparks at the hand's position, fanned around `angle` (game degrees).
void spawn_spark_fan(int angle);
// `count` debris (at least one: the count is checked after each is made).
void spawn_debris(float x, float y, int count);
void spawn_shot_spark(float x, float y);
void spawn_item_burst(float x, float y);
void spawn_boss_spark(float x, float y, int size);
// Nothing (and no draws) when y > 490, x < -32 or x > 352.
void spawn_smoke(float x, float y, int size);

// The shot sparks' share of update_draw_debris: their frames step, then they are drawn.
void update_draw_shot_sparks();

// Every active slot of the six pools, by pool name.
void dump_particles_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_particle_records(RecordList& list);

// A new game: the explosions, sparks, debris, bursts and missiles emptied.
void empty_effect_pools();

}  // namespace nova
