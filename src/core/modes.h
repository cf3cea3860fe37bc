// The top-level mode, the stage clock, the mode flags and the per-frame cyclic counters.
#pragma once

namespace nova {

class RecordList;

enum GameModeValue { MODE_TITLE = 0, MODE_PLAY = 2 };

// Program-wide mode state; set by init_globals at start, changed only where the frame order says.
extern int GameMode;
// Frame counter of the running stage. Compared for exact equality (41151), so it only ever
// gets +1 or is set to 0 or 43000 and stays an exact integer-valued double.
extern double StageClock;
extern int attract_demo;
// The attract demo is a replay under verification (--verify): it plays on past the demo's end to
// the game over, and nobody answers the game-over prompt, so nothing is saved.
extern int replay_verification;
extern int boss_phase;
extern int world_frozen;
extern int play_setup_pending;
extern int demo_interrupted;
extern int picture_pages;
extern int clear_pending;
extern int replay_available;
extern int title_counter;
extern int colour_option;  // 1 at start; F2 toggles; selects the alternative flash colours

// Cyclic counters for blinking and animation; reset at program start and by every new game.
struct FrameCounterSet {
  int cycle2 = 0, cycle3 = 0, cycle6 = 0, cycle11 = 0, cycle16 = 0, cycle26 = 0, cycle51 = 0, cycle101 = 0;
  int spin_angle = 0;
  int pulse = 0;
  int pulse_direction = 1;
};
extern FrameCounterSet FrameCounters;

// Boss-phase counters and the outcome of the rescue; reset on entering the boss phase and by
// every new game. Kept here because the picture loader and the replay log read them too.
extern double BossPhaseCounter;
extern double BossTimer;
extern double EndingClock;
extern int RescueState;  // 1 running, 3 boss item delivered, 0 lost

void advance_frame_counters();

// Its records, in the list of the world (each back to its program-start value).
void list_mode_records(RecordList& list);

// A new game: the stage clock, the frame counters and the play flags back to their start.
void start_modes_for_new_game();

}  // namespace nova
