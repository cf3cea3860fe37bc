// The state writer: the JSON text of whole numbers and fractions, and a hash that tells apart
// every value, type and shape the dump can take.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/state_dump.h"

namespace nova {
namespace {

std::string text_of(const std::function<void(StateWriter&)>& write) {
  StateWriter w(true);
  write(w);
  return w.text().substr(1);  // past the new line each entry begins with
}

std::uint64_t hash_of(const std::function<void(StateWriter&)>& write) {
  StateWriter w(false);
  write(w);
  return w.hash();
}

TEST(StateWriter, NumbersReadBackToTheirBits) {
  struct Case {
    double d;
    float f;
    const char* d_text;
    const char* f_text;
  } cases[] = {
      {0.0, 0.0f, "0", "0"},
      {-0.0, -0.0f, "-0", "-0"},
      {41151.0, 650.0f, "41151", "650"},
      {-5295.0, -5295.0f, "-5295", "-5295"},
      {999999999.0, 16777216.0f, "999999999", "16777216"},
      {1e9, 1e9f, "1000000000", "1e+09"},
      {0.1, 0.1f, "0.10000000000000001", "0.100000001"},
      {1.8, 1.8f, "1.8", "1.79999995"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_of([&](StateWriter& w) { w.field(nullptr, c.d); }), c.d_text);
    EXPECT_EQ(text_of([&](StateWriter& w) { w.field(nullptr, c.f); }), c.f_text);
  }
  EXPECT_EQ(text_of([](StateWriter& w) { w.field(nullptr, -9223372036854775807LL - 1); }), "-9223372036854775808");
  EXPECT_EQ(text_of([](StateWriter& w) { w.field(nullptr, std::nan("")); }), "\"nan\"");
}

// Each variant of a small dump hashes differently from every other: one value changed by its
// smallest step, a sign of zero, a type, an extra slot, a value moved across a bracket.
TEST(StateWriter, HashTellsEveryVariantApart) {
  auto pool = [](std::vector<int> slots, float x, double clock) {
    return [=](StateWriter& w) {
      w.begin_object();
      w.field("StageClock", clock);
      w.begin_array("Pool");
      for (int s : slots) {
        w.begin_object();
        w.field("slot", s);
        w.field("x", x);
        w.end_object();
      }
      w.end_array();
      w.end_object();
    };
  };
  const std::vector<std::function<void(StateWriter&)>> variants = {
      pool({}, 0, 0),
      pool({0}, 0, 0),
      pool({0}, -0.0f, 0),
      pool({0}, std::nextafter(0.0f, 1.0f), 0),
      pool({1}, 0, 0),
      pool({0, 1}, 0, 0),
      pool({0}, 0, 1),
      pool({0}, 0, -0.0),
      [](StateWriter& w) { w.field("x", 1LL); },
      [](StateWriter& w) { w.field("x", 1.0); },
      [](StateWriter& w) { w.field("x", 1.0f); },
      [](StateWriter& w) { w.field("x", "a"); },
      [](StateWriter& w) { w.field("x", "b"); },
      [](StateWriter& w) {
        w.begin_array();
        w.value(1LL);
        w.end_array();
        w.value(2LL);
      },
      [](StateWriter& w) {
        w.begin_array();
        w.value(1LL);
        w.value(2LL);
        w.end_array();
      },
  };
  std::set<std::uint64_t> hashes;
  for (const auto& v : variants) hashes.insert(hash_of(v));
  EXPECT_EQ(hashes.size(), variants.size());
  EXPECT_EQ(hash_of(variants[5]), hash_of(variants[5]));
}

// A NaN made by 0/0 is negative on x86-64 and positive on ARM: the hash, like the text, does
// not tell NaNs apart, so both machines hash one world alike.
TEST(StateWriter, EveryNaNHashesAlike) {
  const double nans[] = {std::nan(""), -std::nan(""), std::nan("7")};
  const float nans_f[] = {std::nanf(""), -std::nanf(""), std::nanf("7")};
  for (int k = 1; k < 3; ++k) {
    EXPECT_EQ(hash_of([&](StateWriter& w) { w.field("x", nans[k]); }),
              hash_of([&](StateWriter& w) { w.field("x", nans[0]); }));
    EXPECT_EQ(hash_of([&](StateWriter& w) { w.field("x", nans_f[k]); }),
              hash_of([&](StateWriter& w) { w.field("x", nans_f[0]); }));
  }
  EXPECT_NE(hash_of([&](StateWriter& w) { w.field("x", nans[0]); }),
            hash_of([&](StateWriter& w) { w.field("x", 0.0); }));
}

}  // namespace
}  // namespace nova
