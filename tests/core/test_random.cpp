// The generator and the angle conversions against their known values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/random.h"

namespace nova {
namespace {

// Pins a seeded generator and two angle conversions to fixed results, so a change of formula,
// rounding or draw order fails here. The draws share one state: each generator test seeds or sets
// it first, and later expectations depend on how many draws came before. The angle tables need no
// seed.
TEST(Random, SequencesAfterSeeding) {
  seed_random(0);
  const int expected[] = {38, 7719, 21238, 2437, 8855};
  for (int e : expected) EXPECT_EQ(next_random(), e);

  seed_random(1);
  EXPECT_EQ(next_random(), 41);
}

TEST(Random, IntRangeUsesTruncatingRemainder) {
  seed_random(0);                // draws 38, 7719, 21238
  EXPECT_EQ(rand_int(0, 1), 0);  // 38 % 2
  EXPECT_EQ(rand_int(-3, 3), -3 + 7719 % 7);
  EXPECT_EQ(rand_int(5, 5), 5);  // one number consumed even for a single value
  EXPECT_EQ(next_random(), 2437);
}

TEST(Random, FloatCanReturnBothEnds) {
  set_random_state(0xF01BF641u);  // the next draw is 32767
  EXPECT_EQ(static_cast<float>(rand_float(2.5f, 7.25f)), 7.25f);
  seed_random(0);  // draws 38
  EXPECT_FLOAT_EQ(static_cast<float>(rand_float(-1.0f, 1.0f)), -1.0f + (38 / 32767.0f) * 2.0f);
}

struct DegCase {
  int deg;
  double rad;
};

TEST(Angles, DegToRadTable) {
  const DegCase cases[] = {{0, 4.712385177612305},    {90, 6.282885108143091},  {180, 1.570205038673878},
                           {270, 3.1407049692046645}, {359, 4.693754900507331}, {-1, 4.693754900507331},
                           {360, 4.712385177612305},  {720, 4.711204899735451}};
  for (const DegCase& c : cases) EXPECT_DOUBLE_EQ(deg_to_rad(c.deg), c.rad) << c.deg;
  EXPECT_DOUBLE_EQ(deg_to_rad(-400), 4.0143852084875107);  // wraps once only: -400 acts as -40
}

TEST(Angles, RadToDegTable) {
  const std::pair<double, int> cases[] = {
      {0.0, -361}, {std::numbers::pi / 2, 88}, {std::numbers::pi, 178}, {-std::numbers::pi / 2, -451}, {1.0, 56}};
  for (const auto& [rad, deg] : cases) EXPECT_EQ(rad_to_deg(rad), deg) << rad;
}

}  // namespace
}  // namespace nova
