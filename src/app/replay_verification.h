// Replay verification (--verify FILE): a replay file played as the attract demo on to its game
// over in one headless pass, and the line that reports what it scored.
#pragma once
#include <string>

namespace nova {

// A whole game is about 60 000 frames; a replay that has not reached its game over after twice
// that many is not verified.
constexpr long VERIFY_FRAME_LIMIT = 120000;

// 0 when FILE is a replay the game wrote whole; 2, with one line on standard error, when it
// is not (what a replay viewer says of a file it cannot play, too).
int check_replay_for_play(const std::string& file);
// 0 when FILE is a replay the game wrote whole (the run then plays it as the demo with
// replay_verification set); 2, with one line on standard error, when it is not.
int begin_verification(const std::string& file);
// The run can stop: the world froze at the game over, or play ended some other way.
bool verification_over();
// Prints "verified|unverified score=S frames=N game_over=0|1 log_ran_out=0|1 hash=H" and returns
// the exit status: 0 when the replay played to its game over with its log, else 1.
int end_verification(long frames);

}  // namespace nova
