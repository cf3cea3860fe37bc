// Practice starts: the settings a new game takes, and the boss practice's jump to the frame
// before the boss phase's entry.
#include "core/modes.h"
#include "core/practice.h"
#include "core/stage_clock.h"
#include "game/player/player_ops.h"
#include "game/scenery/scenery_ops.h"
#include "game/stage/stage_ops.h"
#include "game/stage/timeline.h"
#include "game/world/world.h"

namespace nova {

namespace {

// The last stage frame: the next play frame makes the clock 41151, runs the stage once more
// and enters the boss phase at its end, as a real game does.
constexpr double BOSS_PRACTICE_CLOCK = LAST_STAGE_CLOCK;

// Everything of a stage that follows from the clock alone runs as in a game in which the
// player touched nothing and nothing happened: the scroll speed and the scrolled pages, the
// ship's scripted arrival and exit, the frame counters, and the timeline passed by (its
// events are not run). Nothing here draws a random number or a picture.
void run_stage_clock_to_boss_entry() {
  for (double t = 1; t <= BOSS_PRACTICE_CLOCK; t += 1) {
    StageClock = t;
    update_scroll_speed();
    advance_frame_counters();
    script_player_motion();
    move_player();
    advance_scroll();
  }
  TimelineCursor = 0;
  while (TimelineCursor < STAGE_EVENT_COUNT && StageTimeline[TimelineCursor].time <= BOSS_PRACTICE_CLOCK)
    TimelineCursor += 1;
}

}  // namespace

void begin_practice_game() {
  Practice = attract_demo ? PracticeSettings{} : PracticeRequest;
  if (Practice.boss) run_stage_clock_to_boss_entry();
}

}  // namespace nova
