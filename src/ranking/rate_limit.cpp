// The buckets of posts per client address.
#include "ranking/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace nova::ranking {

void RateLimit::refill(Bucket& b, Clock::time_point now) const {
  const double minutes = std::chrono::duration<double>(now - b.at).count() / 60.0;
  b.posts = std::min<double>(per_minute_, b.posts + minutes * per_minute_);
  b.at = now;
}

int RateLimit::take(const std::string& client, Clock::time_point now) {
  if (per_minute_ <= 0) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  // Full buckets say nothing an absent one would not: they go, so the map holds only the
  // addresses that posted within the last minute.
  if (buckets_.size() > 10000) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      refill(it->second, now);
      it = it->second.posts >= per_minute_ ? buckets_.erase(it) : std::next(it);
    }
  }
  auto [it, added] = buckets_.try_emplace(client, Bucket{static_cast<double>(per_minute_), now});
  Bucket& b = it->second;
  if (!added) refill(b, now);
  if (b.posts >= 1.0) {
    b.posts -= 1.0;
    return 0;
  }
  return std::max(1, static_cast<int>(std::ceil((1.0 - b.posts) * 60.0 / per_minute_)));
}

}  // namespace nova::ranking
