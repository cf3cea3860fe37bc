// The linear congruential generator and the angle conversions, bit for bit.
#include "core/random.h"
#include "core/record_list.h"

namespace nova {

namespace {
std::uint32_t state = 1;
}

std::int32_t ReplaySeed = 0;

void seed_random(std::uint32_t seed) { state = seed; }
std::uint32_t random_state() { return state; }
void set_random_state(std::uint32_t s) { state = s; }

int next_random() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

int rand_int(int lo, int hi) { return lo + next_random() % (hi - lo + 1); }

long double rand_float(float lo, float hi) {
  const float d = hi - lo;
  const float scale = 32767.0f;
  return static_cast<long double>(lo) + (static_cast<long double>(next_random()) / scale) * static_cast<long double>(d);
}

double deg_to_rad(int deg) {
  if (deg >= 360) {
    deg -= 360;
  } else if (deg < 0) {
    deg += 360;
  }
  const long double r =
      static_cast<long double>(deg) * static_cast<long double>(0.01745f) + static_cast<long double>(4.712385f);
  double result = static_cast<double>(r);
  if (result > static_cast<double>(6.28318f)) {
    result -= 6.28318;
  }
  return result;
}

int rad_to_deg(double rad) {
  const long double a =
      static_cast<long double>(rad) / static_cast<long double>(0.01745327f) - static_cast<long double>(1.5707943f);
  int n = static_cast<int>(a);
  if (a - n >= 0.5L) {
    n += 1;
  }
  if (n < 0) {
    n -= 360;
  }
  return n;
}

}  // namespace nova

#include <ctime>

namespace nova {

namespace {
bool seed_override = false;
std::int32_t override_value = 0;
}  // namespace

void set_seed_override(bool enabled, std::int32_t seed) {
  seed_override = enabled;
  override_value = seed;
}

std::int64_t (*calendar_clock)() = nullptr;

void set_calendar_clock(std::int64_t (*seconds)()) { calendar_clock = seconds; }

std::int32_t new_game_seed() {
  if (seed_override) return override_value;
  const std::int64_t now = calendar_clock ? calendar_clock() : std::time(nullptr);
  // The replay header keeps 9 characters for the seed, and the time in seconds has 10 digits:
  // its last 9 still differ from game to game and replay with the game's own seed.
  return static_cast<std::int32_t>(now % 1000000000);
}

void list_seed_records(RecordList& list) { list.add("ReplaySeed", ReplaySeed); }

}  // namespace nova
