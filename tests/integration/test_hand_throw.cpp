// The hand in scripted headless games: the throw on the release, the slowing flight, the
// reel-in, the catch from timer 251 on, the aim under left, right and S, and a chain of kills
// in the first fighters paid as a bonus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace {

const nova::test::ScriptedGame game("nova_hand_throw");

bool play(const std::string& keys, int frames, const std::vector<int>& dumps) { return game.play(keys, frames, dumps); }

std::string dump(int frame) { return game.dump(frame); }

// A top-level number of the dump.
double number(const std::string& json, const std::string& field) {
  const std::size_t f = json.find("\"" + field + "\": ");
  if (f == std::string::npos) return -1e9;
  return std::strtod(json.c_str() + f + field.size() + 4, nullptr);
}
// A field of the object `record` ("Hand", "Player") in the dump after `frame`.
double field(int frame, const std::string& record, const std::string& name) {
  const std::string json = dump(frame);
  const std::size_t at = json.find("\"" + record + "\": {");
  if (at == std::string::npos) return -1e9;
  return number(json.substr(at), name);
}
double hand(int frame, const std::string& name) { return field(frame, "Hand", name); }

std::vector<int> frames(int first, int last) {
  std::vector<int> v;
  for (int f = first; f <= last; ++f) v.push_back(f);
  return v;
}

// Frame f is StageClock f - 1. X pressed in frame 700 starts the aim; released in 701 it
// throws, the hand flying from the ship straight up.
TEST(HandThrow, ThrowFlyReelInAndCatch) {
  std::vector<int> dumps = frames(699, 703);
  for (int f : frames(797, 802)) dumps.push_back(f);
  for (int f : frames(940, 955)) dumps.push_back(f);
  ASSERT_TRUE(play("1 -\n700 x\n701 -\n", 955, dumps));

  EXPECT_EQ(hand(700, "aiming"), 1);
  EXPECT_EQ(hand(700, "timer"), 0);
  EXPECT_EQ(hand(701, "timer"), 1);
  EXPECT_EQ(hand(701, "ready"), 0);
  EXPECT_NEAR(hand(701, "y") - hand(702, "y"), 6.664, 1e-3);
  EXPECT_NEAR(hand(702, "y") - hand(703, "y"), 6.596, 1e-3);
  EXPECT_EQ(hand(799, "timer"), 99);
  EXPECT_NEAR(hand(798, "y") - hand(799, "y"), 0.068, 1e-3);
  EXPECT_NEAR(hand(800, "y") - hand(799, "y"), 2.4, 1e-3);  // reeled in from timer 100

  int caught = 0;
  for (int f = 940; f <= 955 && !caught; ++f)
    if (hand(f, "ready") == 1) caught = f;
  ASSERT_GT(caught, 0);
  EXPECT_EQ(hand(caught - 1, "timer"), 250);  // back long before, hovering until then
  EXPECT_LE(std::fabs(hand(caught - 5, "y") - field(caught - 5, "Player", "y")), 3.0);
  EXPECT_EQ(hand(caught, "timer"), 0);
  EXPECT_EQ(hand(caught, "aim"), 0);
}

// Left and right turn the aim while X is held and the ship stands; S snaps it to 180 once.
TEST(HandThrow, AimTurnsAndSnapsOnce) {
  ASSERT_TRUE(play("1 -\n700 x,left\n710 x,s\n712 x,right\n715 -\n", 716, frames(699, 716)));
  EXPECT_EQ(hand(709, "aim"), 340);
  EXPECT_EQ(hand(710, "aim"), 180);
  EXPECT_EQ(hand(711, "aim"), 180);
  EXPECT_EQ(hand(714, "aim"), 186);
  EXPECT_EQ(hand(715, "angle"), 186);
  EXPECT_EQ(hand(715, "timer"), 1);
  EXPECT_EQ(field(700, "Player", "x"), field(714, "Player", "x"));  // the ship stands
}

// Thrown at the first fighters, the hand destroys three in one flight; caught, it starts the
// chain display, and the bonus (3 - 1) x 300 is paid in the same frame.
TEST(HandThrow, AChainOfKillsPaysTheBonus) {
  ASSERT_TRUE(play("1 -\n1299 x\n1300 -\n", 1560, frames(1540, 1560)));
  int caught = 0;
  for (int f = 1540; f <= 1560 && !caught; ++f)
    if (hand(f, "ready") == 1) caught = f;
  ASSERT_GT(caught, 0);
  EXPECT_EQ(hand(caught - 1, "kills"), 3);
  EXPECT_EQ(hand(caught - 1, "kill_value"), 300);
  EXPECT_EQ(number(dump(caught - 1), "Score"), 300);
  EXPECT_EQ(number(dump(caught), "chain_display_timer"), 299);  // 300, less this frame's step
  EXPECT_EQ(number(dump(caught), "Score"), 900);
  EXPECT_EQ(hand(caught, "kill_value"), 0);
}

}  // namespace
