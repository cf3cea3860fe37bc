// The game's sine, cosine and arc tangent: the correctly rounded value, including the arguments
// that a C library rounded the other way in recorded games, and the special values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include "core/trig.h"

namespace nova {
namespace {

struct Case {
  const char* function;
  double y, x, expected;  // expected: the exact value rounded to nearest (worked out to 300 bits)
};

double call(const Case& c) {
  const std::string f = c.function;
  if (f == "sin") return nova::sin(c.x);
  if (f == "cos") return nova::cos(c.x);
  if (f == "atan2") return nova::atan2(c.y, c.x);
  if (f == "sinf") return nova::sin(static_cast<float>(c.x));
  if (f == "cosf") return nova::cos(static_cast<float>(c.x));
  return nova::atan2(static_cast<float>(c.y), static_cast<float>(c.x));
}

TEST(Trig, CorrectlyRoundedWhereLibrariesDiffer) {
  const Case cases[] = {
      {"sin", 0.0, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},  // the double next to pi
      {"cos", 0.0, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
      // Arguments met in scripted games where the C library's last bit was off.
      {"sin", 0.0, 0x1.ccccccccccccdp+5, 0x1.bc75ae6c5f403p-1},
      {"cos", 0.0, 0x1.8147ae147ae15p+4, 0x1.fb1372b3f8abdp-2},
      {"cos", 0.0, 0x1.404f488bfd18p+2, 0x1.2737e48d5109fp-2},
      {"cos", 0.0, 0x1.f88p+12, -0x1.445fa8d7982b1p-2},
      {"atan2", -0x1.761aecp+5, -0x1.4f3dcp+3, -0x1.ca8b2c26eb869p+0},
      {"atan2f", -0x1.bb6a98p+6, 0x1.b464ep+6, -0x1.9635dcp-1},
      {"atan2f", 0x1.9f24c8p+4, 0x1.99fffep+8, 0x1.02ddd2p-4},
      {"atan2f", 0x1.37649cp+7, 0x1.b7b64p+7, 0x1.3b7d74p-1},
      {"sinf", 0.0, 0x1.aa7ee6p+1, -0x1.8398f2p-3},
      {"sinf", 0.0, 0x1.84cfcap+2, -0x1.a6ecbcp-3},
      // Large arguments go through the reduction by multiples of pi/2.
      {"sin", 0.0, 0x1.e23ap+16, -0x1.cc1b9001f712p-1},
      {"cos", 0.0, -0x1.d4c04p+17, -0x1.99055b6d448c2p-4},
      {"sinf", 0.0, 0x1.921fb6p+1, -0x1.777a5cp-24},  // the float next to pi
      {"cosf", 0.0, 0x1.921fb6p+0, -0x1.777a5cp-25},
      {"atan2", 1.0, 1.0, 0x1.921fb54442d18p-1},
      {"atan2", 3.0, -4.0, 0x1.3fc176b7a856p+1},
      {"atan2", -1e-300, 1e300, -0.0},  // below the smallest double
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.y) + " " + std::to_string(c.x));
    const double got = call(c);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected));
  }
}

TEST(Trig, SpecialValuesFollowTheCLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  const double pi = 0x1.921fb54442d18p+1;
  const double half_pi = 0x1.921fb54442d18p+0;
  const Case cases[] = {
      {"atan2", 0.0, 1.0, 0.0},     {"atan2", -0.0, 1.0, -0.0},      {"atan2", 0.0, -1.0, pi},
      {"atan2", -0.0, -1.0, -pi},   {"atan2", 0.0, -0.0, pi},        {"atan2", -0.0, 0.0, -0.0},
      {"atan2", 2.0, 0.0, half_pi}, {"atan2", -2.0, -0.0, -half_pi}, {"atan2", inf, 5.0, half_pi},
      {"atan2", 5.0, inf, 0.0},     {"atan2", 5.0, -inf, pi},        {"atan2", -inf, -inf, -0x1.2d97c7f3321d2p+1},
      {"atan2", inf, inf, pi / 4},  {"sin", 0.0, -0.0, -0.0},        {"sin", 0.0, 1e-300, 1e-300},
      {"cos", 0.0, -0.0, 1.0},      {"cos", 0.0, 1e-9, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.y) + " " + std::to_string(c.x));
    const double got = call(c);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected));
  }
  EXPECT_TRUE(std::isnan(nova::sin(inf)));
  EXPECT_TRUE(std::isnan(nova::cos(-inf)));
  EXPECT_TRUE(std::isnan(nova::sin(std::nan(""))));
  EXPECT_TRUE(std::isnan(nova::atan2(std::nan(""), 1.0)));
  EXPECT_TRUE(std::isnan(nova::atan2(1.0f, std::nanf(""))));
  EXPECT_TRUE(std::isnan(nova::cos(std::numeric_limits<float>::infinity())));
}

// The value of type T nearest to `precise`, when `precise` (2^-60 of itself plus `slack` off,
// or better) is clearly away from a rounding boundary; false when it is too close to tell.
template <typename T>
bool clear_rounding(long double precise, T& out, long double slack = 0) {
  const T r = static_cast<T>(precise);
  const T up = std::nextafter(r, std::numeric_limits<T>::infinity());
  const T down = std::nextafter(r, -std::numeric_limits<T>::infinity());
  const long double margin = std::fabs(precise) * 0x1p-60L + slack;
  const long double to_up = (static_cast<long double>(up) - r) / 2;
  const long double to_down = (static_cast<long double>(r) - down) / 2;
  const long double off = precise - r;
  out = r;
  return off + margin < to_up && -off + margin < to_down;
}

// Against the wider long double functions: 64 significant bits on x86-64, 113 elsewhere, so
// their value rounded once more is the correctly rounded one wherever it is not too close to a
// boundary. (The x87 sine and cosine reduce by a 66-bit pi, hence the slack growing with x.)
// Arguments as the game makes them: angles, frame counts times a rate, distances.
TEST(Trig, AgreesWithTheWiderLibraryFunctions) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double is not wider than double here";
  std::mt19937_64 random(27);
  std::uniform_real_distribution<double> angle(-7, 7), clock(0, 3000), distance(-400, 400);
  for (int k = 0; k < 30000; ++k) {
    const double x = k % 3 == 0 ? angle(random) : k % 3 == 1 ? clock(random) : distance(random);
    const double y = distance(random);
    const long double slack = std::fabs(x) * 0x1p-62L;
    double expected = 0;
    if (clear_rounding(sinl(x), expected, slack)) {
      ASSERT_EQ(nova::sin(x), expected) << std::hexfloat << x;
    }
    if (clear_rounding(cosl(x), expected, slack)) {
      ASSERT_EQ(nova::cos(x), expected) << std::hexfloat << x;
    }
    if (clear_rounding(atan2l(y, x), expected)) {
      ASSERT_EQ(nova::atan2(y, x), expected) << std::hexfloat << y << " " << x;
    }
    const auto xf = static_cast<float>(x);
    const auto yf = static_cast<float>(y);
    float expected_f = 0;
    if (clear_rounding(sinl(xf), expected_f, slack)) {
      ASSERT_EQ(nova::sin(xf), expected_f) << std::hexfloat << xf;
    }
    if (clear_rounding(cosl(xf), expected_f, slack)) {
      ASSERT_EQ(nova::cos(xf), expected_f) << std::hexfloat << xf;
    }
    if (clear_rounding(atan2l(yf, xf), expected_f)) {
      ASSERT_EQ(nova::atan2(yf, xf), expected_f);
    }
  }
}

TEST(Trig, OverloadsKeepTheCallersPrecision) {
  static_assert(std::is_same_v<decltype(nova::sin(1.0f)), float>);
  static_assert(std::is_same_v<decltype(nova::cos(3)), double>);
  static_assert(std::is_same_v<decltype(nova::atan2(1.0f, 2.0)), double>);
  static_assert(std::is_same_v<decltype(nova::atan2(1.0f, 2.0f)), float>);
  EXPECT_EQ(nova::cos(2), nova::cos(2.0));
  // The pair of one angle comes from one evaluation; asking in either order gives the same.
  const double a = 5.123;
  const double s = nova::sin(a);
  const double c = nova::cos(a);
  EXPECT_EQ(nova::sin(a), s);
  EXPECT_EQ(nova::cos(a), c);
  EXPECT_EQ(nova::sin(-a), -s);
  EXPECT_EQ(nova::cos(-a), c);
}

}  // namespace
}  // namespace nova
