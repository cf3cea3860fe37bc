// The stage timeline: the table of timed spawn events, its cursor, and the spawns of each opcode.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace nova {

class RecordList;

class StateWriter;
struct Enemy;

// One entry of the table (20 bytes, this field order).
struct TimelineEvent {
  std::int32_t time = 0;    // the StageClock value at which it runs
  std::int32_t opcode = 0;  // what it spawns
  float x = 0, y = 0;       // spawn position, playfield pixels
  std::int32_t param = 0;   // variant, side or item kind
};
static_assert(sizeof(TimelineEvent) == 20);

enum TimelineOpcode {
  OP_FIGHTER = 101,
  OP_GROUND_GUN = 102,
  OP_CARRIER = 103,
  OP_LOW_FLIER = 104,
  OP_HUNTER = 105,
  OP_POD_SHIP = 106,
  OP_DRIFTER = 107,
  OP_BOX_PATROL = 108,
  OP_MISSILE_SHIP = 109,
  OP_LOOPER = 110,
  OP_SPIN_TURRET = 111,
  OP_GUNSHIP = 112,
  OP_BATTLESHIP = 113,
  OP_WEAVER = 114,
  OP_FADER = 115,
  OP_AIMING_CRUISER = 116,
  OP_ITEM = 501,
  OP_SKIP = 999,
};

constexpr int STAGE_TIMELINE_CAPACITY = 800;
constexpr int STAGE_EVENT_COUNT = 353;

// The stage's events in table order (sorted by time; events of one frame in the order they run).
std::span<const TimelineEvent, STAGE_EVENT_COUNT> stage_events();

// Rebuilt by every new game: all entries cleared, then the stage's events copied to the front.
extern std::array<TimelineEvent, STAGE_TIMELINE_CAPACITY> StageTimeline;
// Index of the next entry to run; 0 at a new game, only ever grows.
extern int TimelineCursor;

// All 800 entries to 0, then the stage's events into entries 0..352, and the cursor at the first.
void reset_stage_timeline();

// Runs one event as if the interpreter reached it: the spawn of its opcode into the lowest free
// slot of its pool (dropped when full). Unknown opcodes and 999 do nothing.
void run_timeline_event(const TimelineEvent& event);

// TimelineCursor into the state dump (the table itself is constant).
void dump_timeline_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_timeline_records(RecordList& list);

}  // namespace nova
