// The stage timeline: the table itself, the interpreter's cursor rules, the slot search of every
// spawn, and the starting values and random draws of each opcode.
#include <gtest/gtest.h>

#include <map>

#include "stage_world.h"

namespace nova {
namespace {

using test::active_count;
using test::draws_since;

// Tests the stage's event table as data, and the interpreter that turns its entries into enemies
// and items. The fixture resets the global world before each test. A test then either writes
// entries into StageTimeline and steps the clock with run_at, which exercises the cursor, or hands
// one event to run_timeline_event to look at the slot search and the starting values alone. Random
// values are checked by seeding again and repeating the draws by hand, so the number and order of
// draws count as behaviour.
class Timeline : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_stage_world(); }

  // Runs the interpreter on a hand-made table at one clock value.
  void run_at(double clock) {
    // The clock is set outright, so a test can jump over frames. The cursor stays where the last
    // call left it, so the calls of one test build on each other.
    StageClock = clock;
    run_stage_timeline();
  }
};

TEST(StageTable, HoldsTheStageEventsInTimeOrder) {
  const auto events = stage_events();
  const std::map<int, int> expected = {
      {OP_FIGHTER, 129},      {OP_GROUND_GUN, 11}, {OP_CARRIER, 3},     {OP_LOW_FLIER, 36},   {OP_HUNTER, 3},
      {OP_POD_SHIP, 4},       {OP_DRIFTER, 10},    {OP_BOX_PATROL, 40}, {OP_MISSILE_SHIP, 3}, {OP_LOOPER, 20},
      {OP_SPIN_TURRET, 11},   {OP_GUNSHIP, 16},    {OP_BATTLESHIP, 1},  {OP_WEAVER, 20},      {OP_FADER, 20},
      {OP_AIMING_CRUISER, 3}, {OP_ITEM, 23},
  };
  std::map<int, int> counts;
  for (const TimelineEvent& e : events) counts[e.opcode] += 1;
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(events.front().time, 1100);
  EXPECT_EQ(events.back().time, 35025);
  for (std::size_t k = 1; k < events.size(); ++k) {
    EXPECT_LE(events[k - 1].time, events[k].time) << "entry " << k;
  }
}

TEST(StageTable, RunsAndSingleEventsInterleaveByFrame) {
  const auto events = stage_events();
  std::size_t k = 0;
  while (events[k].time != 3750) ++k;
  EXPECT_EQ(events[k].opcode, OP_FIGHTER);
  EXPECT_EQ(events[k].param, 1);
  // The gun at 3751 falls between two fighters 50 frames apart, at 3750 and 3800, so the table has
  // to be merged by time and not laid down row after row.
  EXPECT_EQ(events[k + 1].time, 3751);
  EXPECT_EQ(events[k + 1].opcode, OP_GROUND_GUN);
  EXPECT_EQ(events[k + 1].x, 160.0f);
  EXPECT_EQ(events[k + 2].time, 3800);
  EXPECT_EQ(events[k + 2].opcode, OP_FIGHTER);
}

// A few rows whose shape differs: positions in turn, two per frame, alternating parameters.
TEST(StageTable, ExpandsEachKindOfRow) {
  struct Case {
    int time, opcode;
    float x, y;
    int param;
    int nth;  // which of the events at that time
  };
  // The three weaver rows fit a run of 20, 25 frames apart, whose parameter alternates: entry 0 at
  // 34550 has 0, entry 1 at 34575 has 1, and entry 19 falls at 34550 + 19 * 25 = 35025 with 1
  // again.
  const Case cases[] = {
      {23500, OP_GUNSHIP, -32, 0, 0, 0},   {24200, OP_GUNSHIP, -80, 80, 0, 0},
      {25450, OP_GUNSHIP, 400, 80, 1, 0},  {29251, OP_SPIN_TURRET, 70, -48, 0, 0},
      {29850, OP_FIGHTER, 270, -32, 0, 0}, {29850, OP_FIGHTER, -16, 200, 1, 1},
      {31250, OP_FADER, 20, 460, 0, 5},    {31250, OP_FADER, 300, 60, 0, 6},
      {31750, OP_FADER, 280, 440, 0, 7},   {34550, OP_WEAVER, 160, -32, 0, 0},
      {34575, OP_WEAVER, 160, -32, 1, 0},  {35025, OP_WEAVER, 160, -32, 1, 0},
      {13000, OP_HUNTER, 352, 140, 2, 2},  {32700, OP_BOX_PATROL, 336, 100, 1, 1},
  };
  const auto events = stage_events();
  for (const Case& c : cases) {
    std::size_t k = 0;
    while (k < events.size() && events[k].time != c.time) ++k;
    // Stops the test if the time is absent, since the next line indexes the table. nth counts on
    // from the first entry of that time, and the check of e.time below catches an nth that has run
    // into a later frame.
    ASSERT_LT(k + c.nth, events.size()) << c.time;
    const TimelineEvent& e = events[k + c.nth];
    EXPECT_EQ(e.time, c.time);
    EXPECT_EQ(e.opcode, c.opcode) << c.time;
    EXPECT_EQ(e.x, c.x) << c.time;
    EXPECT_EQ(e.y, c.y) << c.time;
    EXPECT_EQ(e.param, c.param) << c.time;
  }
}

TEST_F(Timeline, ResetCopiesTheStageAndClearsTheRest) {
  // The sevens make untouched entries visible: on a table that was already zero the second loop
  // would pass without any clearing.
  StageTimeline.fill({7, 7, 7, 7, 7});
  reset_stage_timeline();
  for (int k = 0; k < STAGE_EVENT_COUNT; ++k) {
    EXPECT_EQ(StageTimeline[k].time, stage_events()[k].time);
  }
  for (int k = STAGE_EVENT_COUNT; k < STAGE_TIMELINE_CAPACITY; ++k) {
    const TimelineEvent& e = StageTimeline[k];
    EXPECT_TRUE(e.time == 0 && e.opcode == 0 && e.x == 0 && e.y == 0 && e.param == 0) << k;
  }
}

TEST_F(Timeline, RunsEveryDueEventInTableOrderAndStops) {
  StageTimeline[0] = {10, OP_FIGHTER, 100, -32, 0};
  StageTimeline[1] = {10, OP_FIGHTER, 200, -32, 1};
  StageTimeline[2] = {11, OP_FIGHTER, 300, -32, 2};
  // Nothing is due at 9. At 10 both entries of that frame run in one call, and the entry for 11
  // waits for its own frame.
  run_at(9);
  EXPECT_EQ(TimelineCursor, 0);
  run_at(10);
  EXPECT_EQ(TimelineCursor, 2);
  EXPECT_EQ(EnemyPools.fighter[0].x, 100.0f);  // the first of the frame gets the lowest slot
  EXPECT_EQ(EnemyPools.fighter[1].x, 200.0f);
  EXPECT_EQ(active_count(EnemyPools.fighter), 2);
  run_at(11);
  EXPECT_EQ(TimelineCursor, 3);
  // The empty entry after the last event (time 0) never runs: the clock never returns to 0.
  run_at(12);
  EXPECT_EQ(TimelineCursor, 3);
}

// An event is due when its time equals the clock, not when it has gone by. With the clock first at
// 11 the entry for 10 is missed for good, and the entry for 20 behind it does not run even in its
// own frame.
TEST_F(Timeline, AnEventBehindTheClockBlocksTheRest) {
  StageTimeline[0] = {10, OP_FIGHTER, 100, -32, 0};
  StageTimeline[1] = {20, OP_FIGHTER, 200, -32, 0};
  run_at(11);
  run_at(20);
  EXPECT_EQ(TimelineCursor, 0);
  EXPECT_EQ(active_count(EnemyPools.fighter), 0);
}

// Entries that spawn nothing still count as passed. The drifter comes fourth, so its appearance
// proves that one call went through the three before it.
TEST_F(Timeline, SkippedAndUnknownOpcodesAdvanceTheCursor) {
  StageTimeline[0] = {5, OP_SKIP, 0, 0, 0};
  StageTimeline[1] = {5, 4242, 0, 0, 0};
  StageTimeline[2] = {5, -1, 0, 0, 0};
  StageTimeline[3] = {5, OP_DRIFTER, 50, 60, 0};
  const std::uint32_t before = random_state();
  run_at(5);
  EXPECT_EQ(TimelineCursor, 4);
  EXPECT_EQ(active_count(EnemyPools.drifter), 1);
  // An extra draw here would shift the random values that follow, so neither the ignored entries
  // nor the drifter may make one.
  EXPECT_EQ(draws_since(before), 0);
}

TEST_F(Timeline, TakesTheLowestFreeSlotAndDropsWhenFull) {
  // With slots 0 and 2 busy, two spawns must fill the gaps at 1 and 3 and leave the busy records
  // alone.
  EnemyPools.fighter[0].active = 1;
  EnemyPools.fighter[2].active = 1;
  run_timeline_event({1, OP_FIGHTER, 11, 0, 0});
  run_timeline_event({1, OP_FIGHTER, 22, 0, 0});
  EXPECT_EQ(EnemyPools.fighter[1].x, 11.0f);
  EXPECT_EQ(EnemyPools.fighter[3].x, 22.0f);

  for (Enemy& e : EnemyPools.hunter) e.active = 1;
  StageTimeline[0] = {30, OP_HUNTER, 1, 2, 0};
  StageTimeline[1] = {30, OP_HUNTER, 1, 2, 1};
  // Copied after the slots are marked busy. A hunter that was overwritten would hold the event's
  // x, 1, in place of its former value.
  const auto before = EnemyPools.hunter;
  run_at(30);
  EXPECT_EQ(TimelineCursor, 2);  // dropped, yet passed
  for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(EnemyPools.hunter[k].x, before[k].x);
}

// The pair needs one common index. Taking the lowest free slot of each pool by itself would put
// the carrier at 1 and the rider at 0; the first index free in both is 2.
TEST_F(Timeline, CarrierAndRiderShareTheLowestIndexFreeInBoth) {
  EnemyPools.carrier[0].active = 1;        // 0: carrier busy
  EnemyPools.carrier_rider[1].active = 1;  // 1: rider busy
  run_timeline_event({1, OP_CARRIER, 160, -48, 0});
  for (int k : {0, 1}) {
    EXPECT_EQ(EnemyPools.carrier[k].x, 0.0f) << k;
    EXPECT_EQ(EnemyPools.carrier_rider[k].x, 0.0f) << k;
  }
  const Enemy& carrier = EnemyPools.carrier[2];
  const Enemy& rider = EnemyPools.carrier_rider[2];
  EXPECT_TRUE(carrier.active && rider.active);
  EXPECT_EQ(carrier.x, 160.0f);
  EXPECT_EQ(rider.y, -48.0f);
  EXPECT_EQ(carrier.hit_points, 220);
  EXPECT_EQ(rider.hit_points, 220);
  EXPECT_EQ(carrier.score, 250);
  EXPECT_EQ(rider.score, 350);

  // No index free in both pools: nothing at all, although each pool alone has room.
  for (int k = 0; k < 15; ++k) {
    (k % 2 ? EnemyPools.carrier : EnemyPools.carrier_rider)[k].active = 1;
  }
  // Counted, not written as a number, because slots 0 and 2 are still active from the first half,
  // besides the odd slots just marked.
  const int carriers = active_count(EnemyPools.carrier);
  run_timeline_event({1, OP_CARRIER, 50, -48, 0});
  EXPECT_EQ(active_count(EnemyPools.carrier), carriers);
}

// Starting values: every field the opcode does not name starts at 0, even in a slot that held
// an old record. x and y are the event's (10, 20); the scroll speed is 1.25.
TEST_F(Timeline, EachOpcodeSetsItsStartingValues) {
  // event_param goes in, and param is what the record must hold afterwards. They can differ: a
  // fighter given 1 keeps it in variant and has param 0, while a low flier given 1 keeps it in
  // param and turns by -1. The hunter given 7 shows a value outside 0..2, which leaves the heading
  // at 0.
  struct Case {
    int opcode, event_param;
    EnemyType pool;
    int hit_points, score, turn;
    float vx, vy, variant, speed, aux, heading;
    int frame, param;
  };
  // The rows with vy 1.25 show that the spawn takes its speed from this global, so it must be set
  // before the events run.
  ScrollSpeed = 1.25f;
  // clang-format off
  const Case cases[] = {
      // opcode          ev  pool                  hp    score turn vx    vy     var  speed aux  heading frame param
      {OP_FIGHTER,        0, ENEMY_FIGHTER,         15,  100,  0,  0,    0,     0,   1.2f, 0,   180,   0, 0},
      {OP_FIGHTER,        1, ENEMY_FIGHTER,         15,  100,  0,  0,    0,     1,   1.2f, 0,   45,    0, 0},
      {OP_FIGHTER,        2, ENEMY_FIGHTER,         15,  100,  0,  0,    0,     2,   1.2f, 0,   315,   0, 0},
      {OP_FIGHTER,        3, ENEMY_FIGHTER,         15,  100,  0,  0,    0,     3,   1.2f, 0,   0,     0, 0},
      {OP_GROUND_GUN,     0, ENEMY_GROUND_GUN,      60,  200,  0,  0,    1.25f, 0,   0.4f, 0,   0,     0, 0},
      {OP_LOW_FLIER,      0, ENEMY_LOW_FLIER,       20,  150,  1,  0,    0,     0,   0,    20,  180,   0, 0},
      {OP_LOW_FLIER,      1, ENEMY_LOW_FLIER,       20,  150, -1,  0,    0,     0,   0,    20,  180,   0, 1},
      {OP_HUNTER,         0, ENEMY_HUNTER,          200, 700,  1,  0,    0,     0,   0.4f, 0,   1.57f, 4, 0},
      {OP_HUNTER,         1, ENEMY_HUNTER,          200, 700,  1,  0,    0,     0,   0.4f, 0,   0,     4, 0},
      {OP_HUNTER,         2, ENEMY_HUNTER,          200, 700,  1,  0,    0,     0,   0.4f, 0,   3.14f, 4, 0},
      {OP_HUNTER,         7, ENEMY_HUNTER,          200, 700,  1,  0,    0,     0,   0.4f, 0,   0,     4, 0},
      {OP_POD_SHIP,       0, ENEMY_POD_SHIP,        900, 900,  1,  0,    1.25f, 0,   0.4f, 0,   0,     0, 0},
      {OP_POD_SHIP,       1, ENEMY_POD_SHIP,        900, 900, -1,  0,    1.25f, 0,   0.4f, 0,   0,     0, 0},
      {OP_DRIFTER,        0, ENEMY_DRIFTER,         30,  100,  0,  0.4f, 0.3f,  0,   0,    0,   0,     0, 0},
      {OP_DRIFTER,        1, ENEMY_DRIFTER,         30,  100,  0, -0.4f, 0.3f,  0,   0,    0,   0,     0, 0},
      {OP_BOX_PATROL,     1, ENEMY_BOX_PATROL,      15,  100,  0,  0,    0,     0,   0,    0,   0,     0, 1},
      {OP_MISSILE_SHIP,   1, ENEMY_MISSILE_SHIP,    400, 450,  0,  0,    0.2f,  0,   0,    0,   0,     0, 1},
      {OP_LOOPER,         0, ENEMY_LOOPER,          15,  150,  0,  0,    0,     0,   0,    0,   90,    0, 0},
      {OP_LOOPER,         1, ENEMY_LOOPER,          15,  150,  0,  0,    0,     0,   0,    0,   270,   0, 1},
      {OP_SPIN_TURRET,    0, ENEMY_SPIN_TURRET,     160, 150,  0,  0,    1.25f, 0,   0,    0,   0,     0, 0},
      {OP_GUNSHIP,        0, ENEMY_GUNSHIP,         50,  300,  1,  2,    0.3f,  0,   0,    0,   0,     1, 0},
      {OP_GUNSHIP,        1, ENEMY_GUNSHIP,         50,  300, -1,  2,    0.3f,  0,   0,    0,   0,     1, 1},
      {OP_BATTLESHIP,     0, ENEMY_BATTLESHIP,      1000,1000, 0,  0.6f,-1.6f,  0,   0,    30,  0,     0, 0},
      {OP_WEAVER,         0, ENEMY_WEAVER,          15,  100,  1,  0,    0,     0,   2,    0,   180,   0, 0},
      {OP_WEAVER,         1, ENEMY_WEAVER,          15,  100, -1,  0,    0,     0,   2,    0,   180,   0, 1},
      {OP_AIMING_CRUISER, 0, ENEMY_AIMING_CRUISER,  400, 450,  0,  0,    0,     0,   1,    0,   180,   0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // No row expects a 9 in these fields, so a leftover cannot pass for a starting value. Rows
    // that share a pool can all use slot 0, because writing this record over it also frees the
    // slot the row before took.
    Enemy old;
    old.reserved = old.flash = old.age = old.fire_clock = old.shake = old.frame = 9;
    old.aux = old.variant = old.vx = 9;
    enemy_pool(c.pool)[0] = old;  // a freed slot keeps its old fields until a spawn
    const std::uint32_t before = random_state();
    run_timeline_event({1, c.opcode, 10, 20, c.event_param});
    const Enemy& got = enemy_pool(c.pool)[0];
    SCOPED_TRACE(testing::Message() << "opcode " << c.opcode << " param " << c.event_param);
    // The opcodes whose spawns draw, OP_FADER and OP_ITEM, have tests of their own below.
    EXPECT_EQ(draws_since(before), 0);
    EXPECT_EQ(got.reserved, 0);
    EXPECT_EQ(got.active, 1);
    EXPECT_EQ(got.flash, 0);
    EXPECT_EQ(got.hit_points, c.hit_points);
    EXPECT_EQ(got.age, 0);
    EXPECT_EQ(got.turn, c.turn);
    EXPECT_EQ(got.fire_clock, 0);
    EXPECT_EQ(got.vx, c.vx);
    EXPECT_EQ(got.vy, c.vy);
    EXPECT_EQ(got.variant, c.variant);
    EXPECT_EQ(got.speed, c.speed);
    EXPECT_EQ(got.x, 10.0f);
    EXPECT_EQ(got.y, 20.0f);
    EXPECT_EQ(got.aux, c.aux);
    EXPECT_EQ(got.heading, c.heading);
    EXPECT_EQ(got.frame, c.frame);
    EXPECT_EQ(got.score, c.score);
    EXPECT_EQ(got.param, c.param);
    EXPECT_EQ(got.shake, 0);
  }
}

TEST_F(Timeline, FaderDrawsItsHeading) {
  seed_random(99);
  // Narrowed to float like the stored heading, so that the exact comparison holds. The generator
  // is then seeded again, and the event meets the same sequence from its start.
  const auto heading = static_cast<float>(rand_float(0.0f, 359.0f));
  seed_random(99);
  run_timeline_event({1, OP_FADER, 10, 20, 0});
  const Enemy& e = EnemyPools.fader[0];
  EXPECT_EQ(draws_since(99), 1);
  EXPECT_EQ(e.heading, heading);
  EXPECT_EQ(e.hit_points, 40);
  EXPECT_EQ(e.speed, 2.0f);
  EXPECT_EQ(e.aux, 50.0f);
}

// Marker rules and ages of the items, with the number of draws each kind makes.
TEST_F(Timeline, ItemsDrawTheirMarkerAndAgeInOrder) {
  struct Case {
    int kind;
    float vx, vy;
    int draws;
    bool marker;
  };
  const Case cases[] = {
      {1, 0.32f, -0.16f, 3, true}, {2, 0, 0, 4, true},           {3, 0, 0, 4, true},        {4, -0.24f, 0, 4, true},
      {5, 0.2f, -0.1f, 4, true},   {6, -0.2f, -0.064f, 4, true}, {7, 0.24f, 0, 4, true},    {8, 0, 0, 0, false},
      {9, 0, 0, 0, false},         {10, 0.1f, 0.1f, 0, false},   {11, -0.16f, 0, 0, false}, {12, 0.14f, 0, 0, false},
      {13, -0.1f, 0.1f, 0, false}, {14, -0.1f, 0, 4, true},
  };
  for (std::uint32_t seed : {1u, 2u, 77u, 4096u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " seed " << seed);
      Item = {};
      seed_random(seed);
      run_timeline_event({1, OP_ITEM, 5, 6, c.kind});
      const Enemy& item = Item[0];
      EXPECT_EQ(draws_since(seed), c.draws);
      EXPECT_EQ(item.param, c.kind);
      EXPECT_EQ(item.hit_points, 1);
      EXPECT_EQ(item.score, 1000);
      EXPECT_EQ(item.vx, c.vx);
      EXPECT_EQ(item.vy, c.vy);
      if (!c.marker) {
        EXPECT_EQ(item.aux, 999.0f);
        EXPECT_EQ(item.age, 0);
        continue;
      }
      // The same draws by hand: marker first, age last.
      seed_random(seed);
      int aux;
      if (c.kind == 1) {
        aux = rand_int(0, 16) != 0 ? rand_int(0, 2) : rand_int(3, 9);
      } else {
        rand_int(0, 2);
        aux = rand_int(0, 64) != 0 ? rand_int(0, 2) : rand_int(3, 9);
      }
      const int age = c.kind == 14 ? rand_int(-300, 0) - 500 : rand_int(-150, 0) - 250;
      EXPECT_EQ(item.aux, static_cast<float>(aux));
      EXPECT_EQ(item.age, age);
    }
  }
}

// The rare markers 3..9 appear only when the gate draw is 0: a seed that gives it shows them.
TEST_F(Timeline, RareItemMarkersFollowTheGateDraw) {
  int rare_seen = 0;
  for (std::uint32_t seed = 1; seed < 400; ++seed) {
    Item = {};
    seed_random(seed);
    run_timeline_event({1, OP_ITEM, 5, 6, 1});
    seed_random(seed);
    // Kind 1 is used because its gate comes straight after seeding, so a single draw by hand gives
    // the value the event saw.
    const bool gate_zero = rand_int(0, 16) == 0;
    const float aux = Item[0].aux;
    if (gate_zero) {
      ++rare_seen;
      EXPECT_TRUE(aux >= 3 && aux <= 9) << seed;
    } else {
      EXPECT_TRUE(aux >= 0 && aux <= 2) << seed;
    }
  }
  // Without this the test would also pass if no seed opened the gate and the rare branch went
  // unchecked.
  EXPECT_GT(rare_seen, 0);
}

TEST_F(Timeline, ItemsAreDroppedWhenTheirPoolIsFull) {
  for (Enemy& e : Item) e.active = 1;
  // With a free slot kind 2 would make 4 draws, so a count of 0 shows that the slot is sought
  // before anything is drawn.
  const std::uint32_t before = random_state();
  run_timeline_event({1, OP_ITEM, 5, 6, 2});
  EXPECT_EQ(draws_since(before), 0);  // no slot, no draws
}

// The whole stage from a new timeline: every event runs at its frame, in order.
TEST_F(Timeline, TheStageRunsToItsLastEvent) {
  reset_stage_timeline();
  // Each frame gets its call, since one skipped frame with an event in it would block the rest.
  // Nothing here frees slots, so an event that meets a full pool is dropped, yet the cursor moves
  // past it.
  for (int clock = 1; clock <= 35100; ++clock) {
    run_at(clock);
    if (clock == 1100) {
      EXPECT_EQ(TimelineCursor, 1);
      EXPECT_EQ(EnemyPools.fighter[0].x, 160.0f);
      EXPECT_EQ(EnemyPools.fighter[0].y, -32.0f);
      EXPECT_EQ(EnemyPools.fighter[0].heading, 180.0f);
    }
  }
  EXPECT_EQ(TimelineCursor, STAGE_EVENT_COUNT);
}

}  // namespace
}  // namespace nova
