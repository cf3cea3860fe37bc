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

Extended rand_float(float lo, float hi) {
  const float d = hi - lo;
  const float scale = 32767.0f;
  return Extended(lo) + (Extended(next_random()) / Extended(scale)) * Extended(d);
}

double deg_to_rad(int deg) {
  if (deg >= 360) {
    deg -= 360;
  } else if (deg < 0) {
    deg += 360;
  }
  // deg * 0.01745f + 4.712385f at extended precision is exact for every int: with the floats'
  // significands M1 = 0.01745f * 2^29 and M2 = 4.712385f * 2^21 the value is
  // (deg * M1 + M2 * 2^8) * 2^-29, at most 56 bits. The one rounding is then the int64's.
  constexpr std::int64_t scale_significand = static_cast<std::int64_t>(0.01745f * 0x1p29f);
  constexpr std::int64_t offset_significand = static_cast<std::int64_t>(4.712385f * 0x1p21f);
  static_assert(scale_significand * 0x1p-29 == static_cast<double>(0.01745f));
  static_assert(offset_significand * 0x1p-21 == static_cast<double>(4.712385f));
  const std::int64_t exact = deg * scale_significand + (offset_significand << 8);
  double result = static_cast<double>(exact) * 0x1p-29;
  if (result > static_cast<double>(6.28318f)) {
    result -= 6.28318;
  }
  return result;
}

int rad_to_deg(double rad) {
  const Extended a = Extended(rad) / Extended(0.01745327f) - Extended(1.5707943f);
  int n = a.truncate();
  if (a - Extended(n) >= Extended(0.5)) {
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
