// Replay recording and playback of the control word, and the replay files.
#pragma once

namespace nova {

// The play-mode step of read_controls: record the control word's changes, or, in the attract
// demo, notice an interruption and replace the control word from the log.
void replay_step();

void save_replay();       // "rd2.dat"
void load_replay();       // "rd2.dat"
void load_demo_replay();  // "nrd.dat"

// The file the attract demo loads instead of "rd2.dat" (--demo), and one-off saves (--save-replay).
void set_demo_replay_path(const char* path);
void save_replay_to(const char* path);

}  // namespace nova
