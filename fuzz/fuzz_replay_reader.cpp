// Fuzz target: the replay file reader, the check of what a game can have written, and the
// playback of whatever it read.
#include <cstddef>
#include <cstdint>

#include "core/modes.h"
#include "input/device_marks.h"
#include "input/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nova::ReplayFile file;
  nova::parse_replay(data, size, file);
  (void)nova::device_from_marks(file.DeviceMarkA, file.DeviceMarkB);
  (void)nova::check_replay(data, size, true).text();
  (void)nova::check_replay(data, size, false);
  // Play the log back as the demo would, from the first record to past the last.
  nova::ReplayLog.records = file.records;
  nova::attract_demo = 1;
  nova::GameMode = nova::MODE_PLAY;
  nova::start_replay_log();
  for (int frame = 0; frame < 64; ++frame) {
    nova::StageClock = nova::ReplayLog.replay_index < nova::REPLAY_CAPACITY
                           ? nova::ReplayLog.records[nova::ReplayLog.replay_index].time
                           : frame;
    nova::ControlWord = nova::ControlState{};
    nova::replay_step();
  }
  return 0;
}
