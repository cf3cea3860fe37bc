// The posts a minute of each address, and the digest that tells replays apart.
#include <gtest/gtest.h>

#include "ranking/rate_limit.h"
#include "ranking/sha256.h"

namespace nova::ranking {
namespace {

TEST(RateLimit, EachAddressHasItsOwnMinuteRefilledEvenly) {
  RateLimit limit(6);  // one post each 10 s once the six are used
  const auto t0 = RateLimit::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(limit.take("a", t0), 0) << i;
  EXPECT_EQ(limit.take("a", t0), 10);
  EXPECT_EQ(limit.take("b", t0), 0);
  EXPECT_EQ(limit.take("a", t0 + std::chrono::seconds(4)), 6);
  EXPECT_EQ(limit.take("a", t0 + std::chrono::seconds(10)), 0);
  EXPECT_GT(limit.take("a", t0 + std::chrono::seconds(10)), 0);
  // Never more than a minute's worth saved up.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(limit.take("a", t0 + std::chrono::hours(2)), 0);
  EXPECT_GT(limit.take("a", t0 + std::chrono::hours(2)), 0);
  RateLimit none(0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(none.take("a", t0), 0);
}

TEST(Sha256, KnownDigests) {
  auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  EXPECT_EQ(sha256_hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex(bytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks, the length in the second.
  EXPECT_EQ(sha256_hex(bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

}  // namespace
}  // namespace nova::ranking
