// Homing missiles: the pool, the trail each slot drags, and the spawner the launchers call.
#pragma once
#include <array>

namespace nova {

class RecordList;

class StateWriter;

// Angles are game degrees (0 up, 90 right), kept in 0..360.
struct HomingMissileRecord {
  int active = 0;
  float x = 0, y = 0;
  float angle = 0;
  float turn_rate = 0;             // degrees turned per frame while homing
  int turn_dir = 0;                // the last turn: +1 or -1
  int home_from = 0, home_to = 0;  // ages of the homing window, both included
  int age = 0;
  int trail_head = 0;    // the trail entry written next, 0..99
  float base_speed = 0;  // outside the homing window
  float speed = 0;
};

// One recorded point of a missile's path.
struct MissileTrailPoint {
  float x = 0, y = 0, angle = 0;
};

constexpr int HOMING_MISSILE_SLOTS = 10;
constexpr int MISSILE_TRAIL_LENGTH = 100;

// Emptied by every new game (active cleared, nothing else touched); a launch fills its slot's
// whole trail with the launch point.
extern std::array<HomingMissileRecord, HOMING_MISSILE_SLOTS> HomingMissile;
extern std::array<std::array<MissileTrailPoint, MISSILE_TRAIL_LENGTH>, HOMING_MISSILE_SLOTS> HomingMissileTrail;

// Into the first free slot, at speed `speed` (also its speed outside the homing window);
// nothing at all when the ten slots are in use.
void spawn_homing_missile(float x, float y, float angle, float turn_rate, int turn_dir, int home_from, int home_to,
                          float speed);

// The missiles in use, each with its whole trail.
void dump_homing_missile_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_homing_missile_records(RecordList& list);

}  // namespace nova
