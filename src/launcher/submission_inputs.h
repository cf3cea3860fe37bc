// What the submission page takes from the game's files: the score file's first three numbers
// and the device of the last replay.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/limits.h"

namespace nova::launcher {

constexpr std::int32_t MIN_SUBMIT_SCORE = RANKING_MIN_SCORE;  // a score must be greater to be submitted

// The game writes the header and 4000 records of at most 11 digits and 2 bytes each; a larger
// file is not one of its replays.
constexpr std::size_t MAX_REPLAY_BYTES = REPLAY_CAPACITY * 13 + 64;
// The score file the game writes holds a few hundred bytes.
constexpr std::size_t MAX_SCORE_FILE_BYTES = 64 * 1024;

struct ScoreNumbers {
  std::int32_t high_score = 0, salt = 0, check = 0;  // A, B, C
};

// The first three comma-separated numbers; nullopt when the file is missing or unreadable, or
// a number is absent or does not fit 32 bits.
std::optional<ScoreNumbers> read_score_numbers(const std::string& path);

// A when the check value holds, else 0.
std::int32_t checked_score(const ScoreNumbers& n);

// The whole replay file; nullopt when it is missing, unreadable or larger than MAX_REPLAY_BYTES.
std::optional<std::vector<std::uint8_t>> read_replay(const std::string& path);

struct DeviceText {
  std::string text;  // "ゲームパッド", "キーボード" or empty
  std::string code;  // "pad", "key" or empty
};

// From the two marks at the start of the first 16 bytes ("X,Y,"), both 16-bit signed numbers;
// empty when they are missing, do not fit or match neither device.
DeviceText replay_device(const std::vector<std::uint8_t>& replay);

}  // namespace nova::launcher
