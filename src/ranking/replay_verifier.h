// Verifying a replay by playing it: the headless verifier (or the game's own --verify), run as a
// child process without a shell, in a folder of its own, under CPU-time, memory and wall-clock
// limits.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace nova::ranking {

// A build with AddressSanitizer verifies with a game of the same build, which reserves terabytes
// of address space for its shadow memory: no address-space limit can hold it.
#if defined(__SANITIZE_ADDRESS__)
constexpr long DEFAULT_MEMORY_LIMIT_MB = 0;
#else
constexpr long DEFAULT_MEMORY_LIMIT_MB = 1024;
#endif

struct VerifierSettings {
  // The program that plays the replay: one named nova-verify... is run as `PROGRAM FILE`, any
  // other as the game, `PROGRAM --data FOLDER --verify FILE`.
  std::string program;
  int time_limit_seconds = 60;                     // wall clock; the CPU time limit is the same
  long memory_limit_mb = DEFAULT_MEMORY_LIMIT_MB;  // address space; 0: none
  std::string scratch_dir;                         // where each verification's folder is made (empty: the system's)
};

struct Verification {
  enum Outcome {
    VERIFIED,    // played to its game over: score is what it scored
    UNVERIFIED,  // a whole replay, but not played to its game over with its own log
    DAMAGED,     // the verifier refused the file (status 2)
    FAILED,      // no answer: not started, killed at a limit, stopped, or an unexpected reply
  } outcome = FAILED;
  std::int32_t score = 0;
  long frames = 0;
  bool log_ran_out = false;
  std::string hash;
  std::string detail;  // what went wrong, for the service's log
};

// Whether the program exists as a file that can be run.
bool verifier_runnable(const std::string& program);

// Writes the replay into a fresh folder, runs the verifier, reads its line and removes the
// folder. A run is killed with its process group at the time limit, or as soon as *cancel is set.
Verification verify_replay(const VerifierSettings& settings, const std::vector<std::uint8_t>& replay,
                           const std::atomic<bool>* cancel = nullptr);

// Removes the scratch folders of services that are no longer running (left by a kill).
void remove_stale_scratch(const std::string& scratch_dir);

// The reply of the verifier (its status and what it printed) as an outcome.
Verification read_verify_reply(int exit_status, const std::string& output);

}  // namespace nova::ranking
