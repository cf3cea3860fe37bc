// The ship in scripted headless games: the fly-in, the hand-over at 625, the firing rhythm, the
// fan of the side shots and the box the ship stays in, read from the state dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace {

const nova::test::ScriptedGame game("nova_player_flight");

bool play(const std::string& keys, int frames, const std::vector<int>& dumps) { return game.play(keys, frames, dumps); }

std::string dump(int frame) { return game.dump(frame); }

// The number of `field` inside the object (or array) that follows `"key": ` in the dump.
double number(const std::string& json, const std::string& key, const std::string& field) {
  const std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1e9;
  const std::size_t f = json.find("\"" + field + "\": ", at);
  if (f == std::string::npos) return -1e9;
  return std::strtod(json.c_str() + f + field.size() + 4, nullptr);
}

int flying_volleys(const std::string& json) {
  const std::size_t begin = json.find("\"PlayerShot\": [");
  const std::size_t end = json.find(']', begin);
  int n = 0;
  for (std::size_t p = json.find("\"slot\"", begin); p < end; p = json.find("\"slot\"", p + 1)) ++n;
  return n;
}

// Frame f of the run is StageClock f - 1: frame 1 is the title frame that starts the game. The
// ship runs into the bottom-right corner, fires there standing still, then runs to the top-left
// corner, mostly before the first enemies arrive.
TEST(PlayerFlight, FlyInHandOverFiringAndTheBox) {
  std::vector<int> dumps = {200, 226, 625, 626, 851, 865, 866, 880, 881, 895, 896, 1290};
  for (int f = 650; f <= 1300; f += 25) dumps.push_back(f);
  ASSERT_TRUE(play("1 -\n626 right,down\n851 c\n900 left,up\n", 1300, dumps));

  const std::string top = dump(200);
  EXPECT_NEAR(number(top, "Player", "y"), 172.4, 0.01);
  EXPECT_NEAR(number(top, "Player", "zoom"), 120 - 199 * 0.24, 0.01);
  EXPECT_EQ(number(dump(226), "Player", "y"), number(top, "Player", "y"));
  const std::string before = dump(625), after = dump(626);
  EXPECT_NEAR(number(before, "Player", "y"), 371.9, 0.01);
  EXPECT_EQ(number(before, "Player", "zoom"), 0);
  EXPECT_EQ(number(before, "Player", "controls_enabled"), 0);
  EXPECT_EQ(number(after, "Player", "controls_enabled"), 1);

  EXPECT_EQ(number(dump(850), "Player", "x"), 304);
  EXPECT_EQ(number(dump(850), "Player", "y"), 464);
  // Fire held from frame 851: volleys on hold frames 1, 16, 31 and 46.
  const int want[][2] = {{851, 1}, {865, 1}, {866, 2}, {880, 2}, {881, 3}, {895, 3}, {896, 4}};
  for (const auto& [frame, volleys] : want) EXPECT_EQ(flying_volleys(dump(frame)), volleys) << frame;
  EXPECT_EQ(number(dump(1290), "Player", "x"), 16);
  EXPECT_EQ(number(dump(1290), "Player", "y"), 16);

  for (int f : dumps) {
    if (f < 626) continue;
    const std::string s = dump(f);
    const double x = number(s, "Player", "x"), y = number(s, "Player", "y");
    EXPECT_GE(x, 16) << f;
    EXPECT_LE(x, 304) << f;
    EXPECT_GE(y, 16) << f;
    EXPECT_LE(y, 464) << f;
  }
}

double fan_spread(const std::string& json) {
  const std::string shots = json.substr(json.find("\"PlayerShot\": ["));
  return number(shots, "right", "x") - number(shots, "left", "x");
}

// The first volley leaves on frame 700; its side shots part by 3.2 px in a frame with up held,
// 2.4 with neither, 1.6 with down.
TEST(PlayerFlight, TheFanWidensWhileUpIsHeld) {
  ASSERT_TRUE(play("1 -\n700 c\n705 c,up\n706 c\n707 c,down\n", 707, {704, 705, 706, 707}));
  const double spread[] = {fan_spread(dump(704)), fan_spread(dump(705)), fan_spread(dump(706)), fan_spread(dump(707))};
  EXPECT_NEAR(spread[0], 5 * 2.4, 0.001);
  EXPECT_NEAR(spread[1] - spread[0], 3.2, 0.001);
  EXPECT_NEAR(spread[2] - spread[1], 2.4, 0.001);
  EXPECT_NEAR(spread[3] - spread[2], 1.6, 0.001);
}

}  // namespace
