// Reading the score numbers and the replay's device marks with the game's own rules.
#include "launcher/submission_inputs.h"

#include <algorithm>
#include <cstdio>

#include "common/text_scan.h"
#include "frontend/score_check.h"
#include "input/device_marks.h"
#include "platform/read_file.h"

namespace nova::launcher {

std::optional<ScoreNumbers> read_score_numbers(const std::string& path) {
  const platform::FileRead file = platform::read_regular_file(path, MAX_SCORE_FILE_BYTES);
  if (!file.ok) return std::nullopt;
  TextScanner<MemoryBytes> in(MemoryBytes{reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()});
  ScoreNumbers n;
  std::int32_t* fields[3] = {&n.high_score, &n.salt, &n.check};
  bool ok = true;
  for (int i = 0; i < 3 && ok; ++i) {
    long long v = 0;
    ok = (i == 0 || in.literal(',')) && in.number(INT32_MIN, INT32_MAX, 0, v);
    *fields[i] = static_cast<std::int32_t>(v);
  }
  if (!ok) return std::nullopt;
  return n;
}

// The 0 of a failed check lies below MIN_SUBMIT_SCORE, so build_submission_page refuses it like a
// low score.
std::int32_t checked_score(const ScoreNumbers& n) {
  return n.check == score_check(n.high_score, n.salt) ? n.high_score : 0;
}

std::optional<std::vector<std::uint8_t>> read_replay(const std::string& path) {
  const platform::FileRead file = platform::read_regular_file(path, MAX_REPLAY_BYTES);
  if (!file.ok) return std::nullopt;
  return std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end());
}

DeviceText replay_device(const std::vector<std::uint8_t>& replay) {
  TextScanner<MemoryBytes> in(MemoryBytes{replay.data(), std::min<std::size_t>(replay.size(), 16)});
  long long a = 0, b = 0;
  if (!in.number(-32768, 32767, 0, a) || !in.literal(',') || !in.number(-32768, 32767, 0, b) || !in.literal(','))
    return {};
  switch (device_from_marks(a, b)) {
    case ReplayDevice::Pad:
      return {"ゲームパッド", "pad"};
    case ReplayDevice::Keyboard:
      return {"キーボード", "key"};
    case ReplayDevice::Unknown:
      break;
  }
  return {};
}

}  // namespace nova::launcher
