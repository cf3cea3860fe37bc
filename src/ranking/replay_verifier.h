// Verifying a replay by playing it: the game's own --verify, run as a child process without a
// shell, in a folder of its own, under a time limit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nova::ranking {

struct VerifierSettings {
  std::string game;  // the nova the players use
  int time_limit_seconds = 60;
  std::string scratch_dir;  // where each verification's folder is made (empty: the system's)
};

struct Verification {
  enum Outcome {
    VERIFIED,    // played to its game over: score is what it scored
    UNVERIFIED,  // a whole replay, but not played to its game over with its own log
    DAMAGED,     // the game refused the file (status 2)
    FAILED,      // no answer: not started, killed at the time limit, or an unexpected reply
  } outcome = FAILED;
  std::int32_t score = 0;
  long frames = 0;
  bool log_ran_out = false;
  std::string hash;
  std::string detail;  // what went wrong, for the service's log
};

// Writes the replay into a fresh folder beside links to the game's pictures and sounds, runs
// `GAME --data FOLDER --verify r.dat`, reads its line and removes the folder.
Verification verify_replay(const VerifierSettings& settings, const std::vector<std::uint8_t>& replay);

// The reply of --verify (its status and what it printed) as an outcome.
Verification read_verify_reply(int exit_status, const std::string& output);

}  // namespace nova::ranking
