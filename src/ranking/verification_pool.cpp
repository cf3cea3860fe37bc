// The verification workers and their queue of turns.
#include "ranking/verification_pool.h"

namespace nova::ranking {

VerificationPool::VerificationPool(VerifierSettings verifier, PoolSettings settings)
    : verifier_(std::move(verifier)), settings_(settings) {
  for (int i = 0; i < settings_.workers; ++i) threads_.emplace_back([this] { work(); });
}

VerificationPool::~VerificationPool() {
  stop(std::chrono::milliseconds(0));
  for (std::thread& t : threads_) t.join();
}

VerificationPool::Queued VerificationPool::submit(const std::string& client, std::vector<std::uint8_t> replay,
                                                  Done done) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) return Queued::STOPPING;
  int& mine = per_client_[client];
  if (mine >= settings_.per_client_limit) {
    if (mine == 0) per_client_.erase(client);
    return Queued::CLIENT_FULL;
  }
  // Room for queue_limit posts beyond those an idle worker is about to take.
  if (waiting_ >= settings_.queue_limit + (settings_.workers - running_)) {
    if (mine == 0) per_client_.erase(client);
    return Queued::FULL;
  }
  ++mine;
  ++waiting_;
  std::deque<Job>& jobs = queued_[client];
  if (jobs.empty()) turns_.push_back(client);
  jobs.push_back(Job{client, std::move(replay), std::move(done)});
  wake_.notify_one();
  return Queued::YES;
}

bool VerificationPool::take(Job& job) {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return !turns_.empty() || closed_; });
  if (turns_.empty()) return false;
  const std::string client = turns_.front();
  turns_.pop_front();
  std::deque<Job>& jobs = queued_[client];
  job = std::move(jobs.front());
  jobs.pop_front();
  if (jobs.empty())
    queued_.erase(client);
  else
    turns_.push_back(client);  // its next post waits for everyone else's turn
  --waiting_;
  ++running_;
  return true;
}

void VerificationPool::work() {
  Job job;
  while (take(job)) {
    Verification v;
    if (cancel_) {
      v.detail = "stopped with the service";
    } else {
      v = verify_replay(verifier_, job.replay, &cancel_);
    }
    job.done(v);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--per_client_[job.client] <= 0) per_client_.erase(job.client);
    --running_;
    idle_.notify_all();
  }
}

void VerificationPool::stop(std::chrono::milliseconds bound) {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  idle_.wait_for(lock, bound, [this] { return waiting_ == 0 && running_ == 0; });
  // What is left fails at once: the running ones are killed, the waiting ones not started.
  cancel_ = true;
  closed_ = true;
  wake_.notify_all();
  idle_.wait(lock, [this] { return waiting_ == 0 && running_ == 0; });
}

int VerificationPool::waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_;
}

}  // namespace nova::ranking
