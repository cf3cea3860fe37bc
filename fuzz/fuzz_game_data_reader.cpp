// Fuzz target: the reader of the score and collection file.
#include <cstddef>
#include <cstdint>

#include "frontend/game_data.h"
#include "frontend/score_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nova::GameDataNumbers numbers;
  const int read = nova::parse_game_data(data, size, numbers);
  if (read < 0 || read > 23) __builtin_trap();
  (void)nova::score_check(numbers.high_score, numbers.salt);
  return 0;
}
