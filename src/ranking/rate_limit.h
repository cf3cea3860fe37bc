// Posts per minute of each client address: a bucket of that many posts, refilled evenly over a
// minute.
#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace nova::ranking {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(int per_minute) : per_minute_(per_minute) {}

  // 0 when the post may go on (it is counted), else the seconds until one may.
  int take(const std::string& client, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double posts;
    Clock::time_point at;
  };
  void refill(Bucket& b, Clock::time_point now) const;

  int per_minute_;  // 0: no limit
  std::mutex mutex_;
  std::map<std::string, Bucket> buckets_;
};

}  // namespace nova::ranking
