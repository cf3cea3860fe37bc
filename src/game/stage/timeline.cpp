// The stage timeline's interpreter and the starting values of every spawn it makes.
#include "game/stage/timeline.h"
#include "core/record_list.h"

#include <algorithm>

#include "core/modes.h"
#include "core/random.h"
#include "core/state_dump.h"
#include "game/scenery/scenery.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"

namespace nova {

std::array<TimelineEvent, STAGE_TIMELINE_CAPACITY> StageTimeline;
int TimelineCursor = 0;

void reset_stage_timeline() {
  StageTimeline.fill(TimelineEvent{});
  const auto events = stage_events();
  std::copy(events.begin(), events.end(), StageTimeline.begin());
  TimelineCursor = 0;
}

namespace {

// A fresh record in the lowest free slot: every field 0 but active and the position.
Enemy* spawn_into(std::span<Enemy> pool, const TimelineEvent& ev) {
  Enemy* e = first_free_slot(pool);
  if (!e) return nullptr;
  *e = Enemy{};
  e->active = 1;
  e->x = ev.x;
  e->y = ev.y;
  return e;
}

int side_sign(int param) { return param == 0 ? 1 : -1; }

void spawn_fighter(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.fighter, ev);
  if (!e) return;
  e->hit_points = 15;
  e->score = 100;
  e->speed = 1.2f;
  switch (ev.param) {
    case 0:
      e->heading = 180.0f;
      e->variant = 0.0f;
      break;
    case 1:
      e->heading = 45.0f;
      e->variant = 1.0f;
      break;
    case 2:
      e->heading = 315.0f;
      e->variant = 2.0f;
      break;
    case 3:
      e->heading = 0.0f;
      e->variant = 3.0f;
      break;
    default:
      break;
  }
}

void spawn_ground_gun(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.ground_gun, ev);
  if (!e) return;
  e->hit_points = 60;
  e->score = 200;
  e->vy = ScrollSpeed;
  e->speed = 0.4f;
}

// Carrier and rider share one slot index, the lowest one free in both pools.
void spawn_carrier(const TimelineEvent& ev) {
  auto& carriers = EnemyPools.carrier;
  auto& riders = EnemyPools.carrier_rider;
  for (std::size_t k = 0; k < carriers.size(); ++k) {
    if (carriers[k].active || riders[k].active) continue;
    for (Enemy* e : {&carriers[k], &riders[k]}) {
      *e = Enemy{};
      e->active = 1;
      e->x = ev.x;
      e->y = ev.y;
      e->hit_points = 220;
    }
    carriers[k].score = 250;
    riders[k].score = 350;
    return;
  }
}

void spawn_low_flier(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.low_flier, ev);
  if (!e) return;
  e->hit_points = 20;
  e->score = 150;
  e->aux = 20.0f;
  e->heading = 180.0f;
  e->param = ev.param;
  e->turn = side_sign(ev.param);
}

void spawn_hunter(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.hunter, ev);
  if (!e) return;
  e->hit_points = 200;
  e->score = 700;
  e->turn = 1;
  e->speed = 0.4f;
  e->frame = 4;
  // The hunter's heading is in radians.
  switch (ev.param) {
    case 0:
      e->heading = 1.57f;
      break;
    case 2:
      e->heading = 3.14f;
      break;
    default:
      e->heading = 0.0f;
      break;
  }
}

void spawn_pod_ship(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.pod_ship, ev);
  if (!e) return;
  e->hit_points = 900;
  e->score = 900;
  e->vy = ScrollSpeed;
  e->speed = 0.4f;
  e->turn = side_sign(ev.param);
}

void spawn_drifter(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.drifter, ev);
  if (!e) return;
  e->hit_points = 30;
  e->score = 100;
  e->vy = 0.3f;
  e->vx = ev.param == 0 ? 0.4f : -0.4f;
}

void spawn_box_patrol(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.box_patrol, ev);
  if (!e) return;
  e->hit_points = 15;
  e->score = 100;
  e->param = ev.param;
}

void spawn_missile_ship(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.missile_ship, ev);
  if (!e) return;
  e->hit_points = 400;
  e->score = 450;
  e->vy = 0.2f;
  e->param = ev.param;
}

void spawn_looper(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.looper, ev);
  if (!e) return;
  e->hit_points = 15;
  e->score = 150;
  e->param = ev.param;
  e->heading = ev.param == 0 ? 90.0f : 270.0f;
}

void spawn_spin_turret(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.spin_turret, ev);
  if (!e) return;
  e->hit_points = 160;
  e->score = 150;
  e->vy = ScrollSpeed;
  e->param = ev.param;
}

void spawn_gunship(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.gunship, ev);
  if (!e) return;
  e->hit_points = 50;
  e->score = 300;
  e->vx = 2.0f;
  e->vy = 0.3f;
  e->frame = 1;
  e->param = ev.param;
  e->turn = side_sign(ev.param);
}

void spawn_battleship(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.battleship, ev);
  if (!e) return;
  e->hit_points = 1000;
  e->score = 1000;
  e->vx = 0.6f;
  e->vy = -1.6f;
  e->aux = 30.0f;
  e->param = ev.param;
}

void spawn_weaver(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.weaver, ev);
  if (!e) return;
  e->hit_points = 15;
  e->score = 100;
  e->speed = 2.0f;
  e->heading = 180.0f;
  e->param = ev.param;
  e->turn = side_sign(ev.param);
}

void spawn_fader(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.fader, ev);
  if (!e) return;
  e->hit_points = 40;
  e->score = 200;
  e->speed = 2.0f;
  e->aux = 50.0f;
  e->heading = static_cast<float>(rand_float(0.0f, 359.0f));
  e->param = ev.param;
}

void spawn_aiming_cruiser(const TimelineEvent& ev) {
  Enemy* e = spawn_into(EnemyPools.aiming_cruiser, ev);
  if (!e) return;
  e->hit_points = 400;
  e->score = 450;
  e->speed = 1.0f;
  e->heading = 180.0f;
  e->param = ev.param;
}

// Marker of a common item: one of the first three, rarely one of the seven others.
float marker_rule_a() {
  const int roll = rand_int(0, 16);
  return static_cast<float>(roll != 0 ? rand_int(0, 2) : rand_int(3, 9));
}

// The first draw is always replaced by the second, yet it is part of the random sequence.
float marker_rule_b() {
  rand_int(0, 2);
  const int roll = rand_int(0, 64);
  return static_cast<float>(roll != 0 ? rand_int(0, 2) : rand_int(3, 9));
}

enum ItemMarker { MARKER_NONE, MARKER_RULE_A, MARKER_RULE_B };

struct ItemStart {
  float vx, vy;
  ItemMarker marker;
};

// Starting drift and marker rule by item kind (1..14; 0 is the boss phase's own item).
constexpr ItemStart kItemStarts[15] = {
    {0.0f, 0.0f, MARKER_NONE},        // 0: never placed by the timeline
    {0.32f, -0.16f, MARKER_RULE_A},   // 1
    {0.0f, 0.0f, MARKER_RULE_B},      // 2
    {0.0f, 0.0f, MARKER_RULE_B},      // 3
    {-0.24f, 0.0f, MARKER_RULE_B},    // 4
    {0.2f, -0.1f, MARKER_RULE_B},     // 5
    {-0.2f, -0.064f, MARKER_RULE_B},  // 6
    {0.24f, 0.0f, MARKER_RULE_B},     // 7
    {0.0f, 0.0f, MARKER_NONE},        // 8
    {0.0f, 0.0f, MARKER_NONE},        // 9
    {0.1f, 0.1f, MARKER_NONE},        // 10
    {-0.16f, 0.0f, MARKER_NONE},      // 11
    {0.14f, 0.0f, MARKER_NONE},       // 12
    {-0.1f, 0.1f, MARKER_NONE},       // 13
    {-0.1f, 0.0f, MARKER_RULE_B},     // 14
};

constexpr float kNoMarker = 999.0f;

void spawn_item(const TimelineEvent& ev) {
  Enemy* e = spawn_into(Item, ev);
  if (!e) return;
  e->hit_points = 1;
  e->score = 1000;
  e->param = ev.param;
  if (ev.param < 1 || ev.param > 14) return;  // not a kind the stage places
  const ItemStart& start = kItemStarts[ev.param];
  e->vx = start.vx;
  e->vy = start.vy;
  // The marker draws come first, then the age draw; replays depend on this order.
  switch (start.marker) {
    case MARKER_NONE:
      e->aux = kNoMarker;
      return;  // no marker, age 0, no draws
    case MARKER_RULE_A:
      e->aux = marker_rule_a();
      break;
    case MARKER_RULE_B:
      e->aux = marker_rule_b();
      break;
  }
  e->age = ev.param == 14 ? rand_int(-300, 0) - 500 : rand_int(-150, 0) - 250;
}

}  // namespace

void run_timeline_event(const TimelineEvent& ev) {
  switch (ev.opcode) {
    case OP_FIGHTER:
      spawn_fighter(ev);
      break;
    case OP_GROUND_GUN:
      spawn_ground_gun(ev);
      break;
    case OP_CARRIER:
      spawn_carrier(ev);
      break;
    case OP_LOW_FLIER:
      spawn_low_flier(ev);
      break;
    case OP_HUNTER:
      spawn_hunter(ev);
      break;
    case OP_POD_SHIP:
      spawn_pod_ship(ev);
      break;
    case OP_DRIFTER:
      spawn_drifter(ev);
      break;
    case OP_BOX_PATROL:
      spawn_box_patrol(ev);
      break;
    case OP_MISSILE_SHIP:
      spawn_missile_ship(ev);
      break;
    case OP_LOOPER:
      spawn_looper(ev);
      break;
    case OP_SPIN_TURRET:
      spawn_spin_turret(ev);
      break;
    case OP_GUNSHIP:
      spawn_gunship(ev);
      break;
    case OP_BATTLESHIP:
      spawn_battleship(ev);
      break;
    case OP_WEAVER:
      spawn_weaver(ev);
      break;
    case OP_FADER:
      spawn_fader(ev);
      break;
    case OP_AIMING_CRUISER:
      spawn_aiming_cruiser(ev);
      break;
    case OP_ITEM:
      spawn_item(ev);
      break;
    default:
      break;  // 999 and anything unknown: skipped, the cursor still moves on
  }
}

void run_stage_timeline() {
  // The cursor can reach the end only if every entry was run; the table's empty tail (time 0)
  // stops it long before that, since the clock never returns to 0 during a stage.
  while (TimelineCursor < STAGE_TIMELINE_CAPACITY &&
         static_cast<double>(StageTimeline[TimelineCursor].time) == StageClock) {
    run_timeline_event(StageTimeline[TimelineCursor]);
    TimelineCursor += 1;
  }
}

void dump_timeline_state(StateWriter& w) { w.field("TimelineCursor", TimelineCursor); }

void list_timeline_records(RecordList& list) {
  list.add_not_dumped("StageTimeline", StageTimeline,
                      "the stage's events, copied in by every new game and never changed");
  list.add("TimelineCursor", TimelineCursor);
}

}  // namespace nova
