// Replay verification: the file's check before the run, the end of the run at the game over,
// and the report line.
#include "app/replay_verification.h"

#include <cinttypes>
#include <cstdio>

#include "app/world_dump.h"
#include "core/modes.h"
#include "game/panel/score.h"
#include "input/replay.h"

namespace nova {

int check_replay_for_play(const std::string& file) {
  const ReplayCheck check = check_replay_file(file.c_str());
  if (check.fault == ReplayFault::NONE) return 0;
  std::fprintf(stderr, "nova: '%s' %s: it cannot be verified\n", file.c_str(), check.text().c_str());
  return 2;
}

int begin_verification(const std::string& file) {
  if (const int status = check_replay_for_play(file)) return status;
  replay_verification = 1;
  return 0;
}

// The demo starts in the first frame, so from then on a mode other than play means it left play.
bool verification_over() { return world_frozen || GameMode != MODE_PLAY; }

int end_verification(long frames) {
  const bool game_over = GameMode == MODE_PLAY && world_frozen;
  // Past the last record the demo holds the last controls; what the game did after that is
  // unknown, so a log played to its end proves nothing about the rest.
  const bool log_ran_out = ReplayLog.replay_index >= REPLAY_CAPACITY;
  const bool verified = game_over && !log_ran_out;
  std::printf("%s score=%d frames=%ld game_over=%d log_ran_out=%d hash=%016" PRIx64 "\n",
              verified ? "verified" : "unverified", Score, frames, game_over ? 1 : 0, log_ran_out ? 1 : 0,
              state_hash());
  std::fflush(stdout);
  return verified ? 0 : 1;
}

}  // namespace nova
