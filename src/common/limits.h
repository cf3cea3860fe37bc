// Limits that the game, the launcher and the ranking service must agree on.
#pragma once
#include <cstdint>

namespace nova {

// Control changes a replay holds: the game records at most this many, and its file always has
// this many records.
constexpr int REPLAY_CAPACITY = 4000;

// A best score must be greater than this to be submitted to (and stored by) the online ranking.
constexpr std::int32_t RANKING_MIN_SCORE = 150000;

}  // namespace nova
