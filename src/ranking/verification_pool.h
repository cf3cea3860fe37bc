// Verifications in parallel: worker threads, each running one verifier process at a time, fed
// from a bounded queue that takes turns between client addresses, so that one client posting
// over and over waits behind everyone else's single post instead of in front of it.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ranking/replay_verifier.h"

namespace nova::ranking {

struct PoolSettings {
  int workers = 1;           // verifications at the same time
  int queue_limit = 64;      // posts waiting for a worker, of all clients
  int per_client_limit = 2;  // posts waiting or verifying, of one client address
};

class VerificationPool {
 public:
  using Done = std::function<void(const Verification&)>;
  enum class Queued { YES, FULL, CLIENT_FULL, STOPPING };

  VerificationPool(VerifierSettings verifier, PoolSettings settings);
  ~VerificationPool();
  VerificationPool(const VerificationPool&) = delete;
  VerificationPool& operator=(const VerificationPool&) = delete;

  // On YES, done is called once from a worker, with the verdict; otherwise never.
  Queued submit(const std::string& client, std::vector<std::uint8_t> replay, Done done);

  // Takes nothing new; lets the queue run down for at most `bound`, then stops the running
  // verifications and answers what still waits as failed. Every done has been called after it.
  void stop(std::chrono::milliseconds bound);

  int waiting() const;
  int running() const { return running_; }

 private:
  struct Job {
    std::string client;
    std::vector<std::uint8_t> replay;
    Done done;
  };
  void work();
  bool take(Job& job);  // false: stopped and nothing left

  VerifierSettings verifier_;
  PoolSettings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<std::string, std::deque<Job>> queued_;  // by client
  std::deque<std::string> turns_;                  // clients with a queued job, next first
  std::map<std::string, int> per_client_;          // queued or running, by client
  int waiting_ = 0;
  std::atomic<int> running_{0};
  bool stopping_ = false, closed_ = false;
  std::atomic<bool> cancel_{false};
  std::vector<std::thread> threads_;
};

}  // namespace nova::ranking
