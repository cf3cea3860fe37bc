// The check value of the score file and its salt ranges, shared by the game and the launcher.
#pragma once
#include <cstdint>

namespace nova {

// ScoreSalt is drawn with rand_int(-SCORE_SALT_SMALL, SCORE_SALT_SMALL) at every save, and with
// rand_int(-SCORE_SALT_WIDE, SCORE_SALT_WIDE) when the high score is 0 (such a file carries no
// valid check). rand_int covers at most 32768 values, so neither range is wider.
constexpr int SCORE_SALT_SMALL = 500;
constexpr int SCORE_SALT_WIDE = 16000;

// A fixed mix of the two numbers. The result is never negative, so it has at most 10
// characters and survives the reader's 10-character field.
constexpr std::int32_t score_check(std::int32_t high_score, std::int32_t salt) {
  std::uint32_t h = static_cast<std::uint32_t>(high_score) * 2654435761u;
  h ^= static_cast<std::uint32_t>(salt) * 2246822519u + 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<std::int32_t>(h & 0x7FFFFFFFu);
}

}  // namespace nova
