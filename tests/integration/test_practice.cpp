// Practice starts: an immune ship flies the whole stage; a boss practice begins where a real
// arrival stands, apart from what the stage's play leaves behind.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/dump_entries.h"
#include "support/run_game.h"

namespace nova {
namespace {

using test::dump_entries;
using test::dump_number;
using test::GameFolder;
using test::read_text;
using test::run_game;

constexpr long kBossSwitchFrame = 41152;  // StageClock 41151: the last stage frame

// A whole stage with no input and an immune ship, on several seeds: the clock reaches the
// boss switch with the ship's life untouched, and the dump says it was a practice game.
TEST(Practice, ImmuneShipFliesTheWholeStage) {
  for (const char* seed : {"3", "20261218"}) {
    SCOPED_TRACE(seed);
    GameFolder folder{"nova-practice"};
    ASSERT_EQ(
        run_game(folder, {"--headless", "--play", "--practice-immune", "--seed", seed, "--frames",
                          std::to_string(kBossSwitchFrame), "--state", std::to_string(kBossSwitchFrame) + ":s.json"}),
        0);
    const auto dump = dump_entries(read_text(folder / "s.json"));
    EXPECT_EQ(dump.at("StageClock"), "41151");
    EXPECT_EQ(dump_number(dump.at("Player"), "life"), 10);
    EXPECT_EQ(dump_number(dump.at("practice"), "immune"), 1);
    EXPECT_EQ(dump_number(dump.at("practice"), "boss"), 0);
  }
}

// What the stage's play leaves at the boss switch and a boss practice cannot have: the
// generator's position, whatever is still in flight or lying about, and what it changed. The
// README lists the same.
const std::set<std::string> kPlayLeftovers = {"random_state",        "practice",      "ReplayLog",    "Score",
                                              "chain_display_timer", "flash_timer",   "Hand",         "HandTrail",
                                              "DeliveredItems",      "RareItems",     "Cloud",        "Item",
                                              "PrebossCutscene",     "TextLineShown", "TextLineFill", "CutsceneSpark",
                                              "CutsceneDrifter"};

bool is_leftover(const std::string& name) {
  if (kPlayLeftovers.count(name)) return true;
  // Enemies, bullets, missiles and effects still in flight.
  for (const char* family : {"ENEMY_", "Bullet", "Bomb", "Shot", "Spinner", "Missile", "Explosion", "Spark", "Debris",
                             "Smoke", "Burst", "BlastRing", "Wreck"}) {
    if (name.find(family) != std::string::npos) return true;
  }
  return false;
}

// The same seed through a whole immune stage and as a boss practice, compared right after the
// boss switch: the clock, the timeline, the scroll, the ship, the counters and the boss match.
TEST(Practice, BossPracticeStandsWhereARealArrivalStands) {
  GameFolder real{"nova-practice"};
  ASSERT_EQ(run_game(real, {"--headless", "--play", "--practice-immune", "--seed", "99", "--frames",
                            std::to_string(kBossSwitchFrame), "--state", std::to_string(kBossSwitchFrame) + ":s.json"}),
            0);
  GameFolder practice{"nova-practice"};
  ASSERT_EQ(run_game(practice, {"--headless", "--play", "--practice-boss", "--practice-immune", "--seed", "99",
                                "--frames", "2", "--state", "2:s.json"}),
            0);
  const auto a = dump_entries(read_text(real / "s.json"));
  const auto b = dump_entries(read_text(practice / "s.json"));
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 50u);
  for (const auto& [name, text] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    if (!is_leftover(name)) {
      EXPECT_EQ(text, b.at(name)) << name;
    }
  }
  for (const char* same : {"StageClock", "TimelineCursor", "Scroll", "ScrollSpeed", "FarObject", "FrameCounters",
                           "Player", "boss_phase", "Boss", "BossScene"})
    EXPECT_TRUE(a.count(same)) << same;
  EXPECT_EQ(dump_number(b.at("practice"), "boss"), 1);
}

}  // namespace
}  // namespace nova
