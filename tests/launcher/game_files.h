// The game's data files as the launcher reads them: a score file with a valid check value and
// a replay file in the game's layout, written the way the game writes them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "frontend/score_check.h"
#include "input/device_marks.h"

namespace nova::launcher::test {

inline std::string score_file_text(std::int32_t high_score, std::int32_t salt) {
  std::string s = std::to_string(high_score) + "," + std::to_string(salt) + "," +
                  std::to_string(score_check(high_score, salt)) + ", ";
  for (int i = 0; i < 20; ++i) s += (i == 10 ? ", 0" : i == 0 ? "0" : ",0");
  return s;
}

// "%d,%d,%9d" and 4000 records "%ld%c%c" with times 10, 20, ... and changing codes.
inline std::string replay_file_bytes(bool joystick, int r, int seed = 12345) {
  char head[64];
  std::snprintf(head, sizeof head, "%d,%d,%9d", device_mark_a(r, joystick), device_mark_b(r), seed);
  std::string s = head;
  for (int i = 0; i < 4000; ++i) {
    s += std::to_string(i * 10);
    s += static_cast<char>(i % 3 == 0 ? 10 : 21);
    s += static_cast<char>(i % 16);
  }
  return s;
}

}  // namespace nova::launcher::test
