// The shared mode variables, the stage clock and the per-frame cyclic counters.
#include "core/modes.h"
#include "core/record_list.h"

namespace nova {

int GameMode = MODE_TITLE;
double StageClock = 0;
int attract_demo = 0;
int replay_verification = 0;
int boss_phase = 0;
int world_frozen = 0;
int play_setup_pending = 0;
int demo_interrupted = 0;
int picture_pages = 0;
int clear_pending = 0;
int replay_available = 0;
int title_counter = 0;
int colour_option = 1;
FrameCounterSet FrameCounters;
double BossPhaseCounter = 0;
double BossTimer = 0;
double EndingClock = 0;
int RescueState = 1;

static void step_cycle(int& counter, int last) {
  if (++counter > last) counter = 0;
}

void advance_frame_counters() {
  FrameCounterSet& c = FrameCounters;
  step_cycle(c.cycle2, 1);
  step_cycle(c.cycle3, 2);
  step_cycle(c.cycle6, 5);
  step_cycle(c.cycle11, 10);
  step_cycle(c.cycle16, 15);
  step_cycle(c.cycle26, 25);
  step_cycle(c.cycle51, 50);
  step_cycle(c.cycle101, 100);
  c.spin_angle += 2;
  if (c.spin_angle > 359) c.spin_angle -= 360;
  // The pulse turns after passing its bounds; the value itself is not clamped.
  c.pulse += 2 * c.pulse_direction;
  if (c.pulse > 253 || c.pulse < 2) c.pulse_direction = -c.pulse_direction;
}

void list_mode_records(RecordList& list) {
  list.add("GameMode", GameMode, static_cast<int>(MODE_TITLE));
  list.add("StageClock", StageClock);
  list.add("attract_demo", attract_demo);
  list.add("replay_verification", replay_verification);
  list.add("boss_phase", boss_phase);
  list.add("world_frozen", world_frozen);
  list.add("play_setup_pending", play_setup_pending);
  list.add("demo_interrupted", demo_interrupted);
  list.add("picture_pages", picture_pages);
  list.add("clear_pending", clear_pending);
  list.add("replay_available", replay_available);
  list.add("title_counter", title_counter);
  list.add("colour_option", colour_option, 1);
  list.add("FrameCounters", FrameCounters);
  list.add("BossPhaseCounter", BossPhaseCounter);
  list.add("BossTimer", BossTimer);
  list.add("EndingClock", EndingClock);
  list.add("RescueState", RescueState, 1);
}

void start_modes_for_new_game() {
  StageClock = 0;
  FrameCounters = FrameCounterSet{};
  world_frozen = 0;
  play_setup_pending = 0;
  boss_phase = 0;
  title_counter = 0;
  demo_interrupted = 0;
}

}  // namespace nova
