// Extended-precision steps: the roundings of a 64-bit significand, and (where long double is
// that format) every operation against the machine's own.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "core/extended.h"
#include "core/random.h"

namespace nova {
namespace {

TEST(Extended, RoundsToNearestEvenAtSixtyFourBits) {
  const double tiny = 0x1p-64;  // half a unit in the last place of 1
  struct Case {
    const char* what;
    Extended value;
    std::uint64_t significand;
    int exponent;
  };
  const Case cases[] = {
      {"tie below goes to even", Extended(1.0) + Extended(tiny), 1ull << 63, -63},
      {"above the tie goes up", Extended(1.0) + Extended(3 * 0x1p-65), (1ull << 63) + 1, -63},
      {"tie above goes to even", Extended(1.0) + Extended(0x1p-63) + Extended(tiny), (1ull << 63) + 2, -63},
      {"a borrow far below", Extended(1.0) - Extended(0x1p-70), 1ull << 63, -63},
      {"a borrow past the tie", Extended(1.0) - Extended(0x1p-65 + 0x1p-80), ~0ull, -64},
      {"tie in a product", Extended(4294967297.0) * Extended(4294967297.0), (1ull << 63) + (1ull << 32), 1},
      {"a third", Extended(1) / Extended(3), 0xAAAAAAAAAAAAAAABull, -65},
      {"two thirds", Extended(2) / Extended(3), 0xAAAAAAAAAAAAAAABull, -64},
      {"one draw of 32767", Extended(12345) / Extended(32767.0f), 0xC0E581CB0396072Cull, -65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.significand(), c.significand);
    EXPECT_EQ(c.value.exponent(), c.exponent);
  }
}

TEST(Extended, ConvertsRoundingOnceAndTruncates) {
  // 1 + 2^-24 + 2^-60: a float tie only if the extended value were rounded to double first.
  const Extended above_float_tie = Extended(1.0) + Extended(0x1p-24) + Extended(0x1p-60);
  EXPECT_EQ(static_cast<float>(above_float_tie), 1.0f + 0x1p-23f);
  EXPECT_EQ(static_cast<double>(above_float_tie), 1.0 + 0x1p-24);
  EXPECT_EQ(static_cast<float>(Extended(1.0) + Extended(0x1p-24)), 1.0f);  // a true tie: even
  EXPECT_EQ(static_cast<double>(Extended(0x1p-1074) / Extended(2)), 0.0);  // half the least: even
  EXPECT_EQ(static_cast<double>(Extended(0x1.8p-1074) / Extended(2)), 0x1p-1074);
  EXPECT_EQ(Extended(2.5).truncate(), 2);
  EXPECT_EQ(Extended(-2.5).truncate(), -2);
  EXPECT_EQ(Extended(0.75).truncate(), 0);
  EXPECT_EQ(Extended(2147483647).truncate(), INT_MAX);
  EXPECT_EQ(Extended(2147483648.0).truncate(), INT_MIN);  // out of range: the indefinite value
  EXPECT_EQ(Extended(std::nan("")).truncate(), INT_MIN);
  EXPECT_TRUE(std::signbit(static_cast<double>(Extended(-0.0) + Extended(-0.0))));
  EXPECT_FALSE(std::signbit(static_cast<double>(Extended(1.5) - Extended(1.5))));
  EXPECT_TRUE(std::isnan(static_cast<double>(Extended(1) / Extended(0))));
  EXPECT_TRUE(Extended(-1) < Extended(-0.5));
  EXPECT_TRUE(Extended(0.0) == Extended(-0.0));
  EXPECT_FALSE(Extended(std::nan("")) >= Extended(0));
}

#if LDBL_MANT_DIG == 64
// Where long double is the x87 format, the machine itself is the reference.
bool same_bits(const Extended& e, long double n) {
  if (n == 0) return e.significand() == 0 && e.negative() == std::signbit(n);
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &n, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&n) + 8, 2);
  return e.significand() == significand && e.exponent() == (sign_exponent & 0x7FFF) - 16383 - 63 &&
         e.negative() == ((sign_exponent >> 15) != 0);
}

TEST(Extended, MatchesTheX87Unit) {
  std::mt19937_64 random(87);
  std::uniform_real_distribution<double> unit(-1, 1);
  auto draw = [&]() {
    double v = std::ldexp(unit(random), static_cast<int>(random() % 80) - 40);
    if (random() % 4 == 0) v = static_cast<float>(v);
    if (random() % 8 == 0) v = std::trunc(v * 1000);
    return v;
  };
  for (int k = 0; k < 200000; ++k) {
    const double a = draw();
    double b = draw();
    if (b == 0) b = 3;  // division by zero is NaN here, infinity on the x87
    const double c = draw();
    const long double la = a, lb = b, lc = c;
    const Extended ea = a, eb = b, ec = c;
    const long double n1 = la * lb + lc, n2 = (la - lb) / lb, n3 = la / lb * lc - la;
    const Extended e1 = ea * eb + ec, e2 = (ea - eb) / eb, e3 = ea / eb * ec - ea;
    ASSERT_TRUE(same_bits(e1, n1) && same_bits(e2, n2) && same_bits(e3, n3))
        << std::hexfloat << a << " " << b << " " << c;
    ASSERT_EQ(static_cast<double>(e3), static_cast<double>(n3));
    ASSERT_EQ(static_cast<float>(e1), static_cast<float>(n1));
    ASSERT_EQ(e1 < e2, n1 < n2);
    ASSERT_EQ(e1 >= e3, n1 >= n3);
  }
}

TEST(Extended, RandomFloatsAndAnglesMatchTheX87Steps) {
  const float ranges[][2] = {{0.04f, 0.8f}, {-3, 3}, {0, 359}, {-1.2f, -1.1f}, {3.925f, 5.495f}};
  for (const auto& r : ranges) {
    const float d = r[1] - r[0];
    for (int n = 0; n < 32768; ++n) {
      const long double native = static_cast<long double>(r[0]) + (static_cast<long double>(n) / 32767.0f) * d;
      ASSERT_TRUE(same_bits(Extended(r[0]) + (Extended(n) / Extended(32767.0f)) * Extended(d), native));
    }
  }
  for (int deg = -800; deg <= 800; ++deg) {
    int w = deg >= 360 ? deg - 360 : deg < 0 ? deg + 360 : deg;
    auto r = static_cast<double>(static_cast<long double>(w) * 0.01745f + 4.712385f);
    if (r > static_cast<double>(6.28318f)) r -= 6.28318;
    ASSERT_EQ(deg_to_rad(deg), r) << deg;
  }
}
#endif

}  // namespace
}  // namespace nova
