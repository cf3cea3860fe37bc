// The game's single random generator and the game-degree conversions.
#pragma once
#include <cstdint>

#include "core/extended.h"

namespace nova {

class RecordList;

// Every random decision of the game draws from this one generator, drawing code included.
// Replays store only the seed and the control changes, so any draw made during play must
// happen identically in recording and in playback; never draw from it for anything that
// only one of the two does (debug output, screenshots, state dumps).
void seed_random(std::uint32_t seed);
int next_random();             // 0..32767
int rand_int(int lo, int hi);  // lo..hi inclusive, one draw
// lo..hi inclusive, one draw, at extended precision: callers store it as a float or go on
// with it at that precision.
Extended rand_float(float lo, float hi);
std::uint32_t random_state();  // for the state hash and dumps
void set_random_state(std::uint32_t state);

extern std::int32_t ReplaySeed;  // seed of the current game, stored with its replay

// Game degrees (0 up, 90 right, clockwise on screen) to radians offset by three quarters of a
// turn. The 0.01745 scale (not pi/180) and the single wrap are deliberate: every caller's
// trajectories are tuned to them, and replays depend on the exact values.
double deg_to_rad(int deg);
// The inverse used with atan2 results; its offset and the -360 for negative values are part
// of the callers' formulas.
int rad_to_deg(double rad);

}  // namespace nova

namespace nova {

// The seed of a new real game: the calendar time in seconds modulo 10^9, or the value given by
// --seed; either fits the 9 characters the replay header keeps for it.
std::int32_t new_game_seed();
void set_seed_override(bool enabled, std::int32_t seed);
// Where the calendar time comes from: the system clock (null), or a headless run's frame clock,
// so that headless runs repeat exactly without --seed.
void set_calendar_clock(std::int64_t (*seconds)());

// Its records, in the list of the world (each back to its program-start value).
void list_seed_records(RecordList& list);

}  // namespace nova
