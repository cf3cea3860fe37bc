// The whole ending in a boss practice with an immune ship: the hand and the shots break the
// boss, the carrier drops the boss item, one throw grabs it and brings it home, the rescue
// succeeds and the ship flies off to the game-over screen; a practice writes no score file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/dump_entries.h"
#include "support/run_game.h"

namespace nova {
namespace {

using test::dump_entries;
using test::dump_number;
using test::GameFolder;
using test::read_text;
using test::run_game;

// Fire held, the hand thrown every 150 frames until `stop`; then, from `throw_at`, one more
// throw with nothing else held.
std::string ending_script(long stop, long throw_at) {
  std::string s = "1 -\n";
  for (long f = 3; f < stop; f += 150) s += std::to_string(f) + " c,x\n" + std::to_string(f + 1) + " c\n";
  s += std::to_string(stop) + " -\n";
  if (throw_at > 0) s += std::to_string(throw_at) + " x\n" + std::to_string(throw_at + 1) + " -\n";
  return s;
}

std::map<std::string, std::string> play(GameFolder& folder, const std::string& script, long frames,
                                        const std::vector<long>& dumps) {
  test::write_text(folder / "keys.txt", script);
  std::vector<std::string> args = {"--headless", "--play",   "--practice-boss", "--practice-immune",   "--seed", "4",
                                   "--inputs",   "keys.txt", "--frames",        std::to_string(frames)};
  for (long f : dumps) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":s" + std::to_string(f) + ".json");
  }
  EXPECT_EQ(run_game(folder, args), 0);
  return dump_entries(read_text(folder / ("s" + std::to_string(dumps.back()) + ".json")));
}

TEST(BossEnding, TheRescuedBossItemEndsTheGameInSuccess) {
  // First the fight alone, to learn when the sunken boss starts the ending clock.
  GameFolder fight{"nova-ending"};
  const long fight_frames = 14500;
  auto after = play(fight, ending_script(13700, 0), fight_frames, {fight_frames});
  ASSERT_LT(dump_number(after.at("Boss"), "hit_points"), 1) << "the boss outlived the fight";
  const long ending_clock = static_cast<long>(std::stod(after.at("EndingClock")));
  ASSERT_GT(ending_clock, 0);
  const long drop = fight_frames - ending_clock + 900;  // the frame the item is dropped in

  // Then the same fight and one throw just after the drop.
  GameFolder game{"nova-ending"};
  play(game, ending_script(13700, drop + 6), drop + 800, {drop, drop + 60, drop + 400, drop + 800});
  auto at = [&](long f) { return dump_entries(read_text(game / ("s" + std::to_string(f) + ".json"))); };
  const auto dropped = at(drop);
  EXPECT_EQ(dump_number(dropped.at("Item"), "score"), 5000);
  EXPECT_EQ(dropped.at("RescueState"), "1");
  const auto carried = at(drop + 60);
  EXPECT_EQ(dump_number(carried.at("Hand"), "cargo"), 3);
  const std::string rare = carried.at("RareItems");
  EXPECT_EQ(rare[rare.find_first_of("0123456789")], '1');  // the boss item is rare item 0
  const auto home = at(drop + 400);
  EXPECT_EQ(home.at("RescueState"), "3");
  EXPECT_EQ(dump_number(home.at("Player"), "controls_enabled"), 0);
  EXPECT_GT(dump_number(home.at("Player"), "life"), 0);
  const auto over = at(drop + 800);
  EXPECT_EQ(over.at("LossTimer"), "380");
  EXPECT_EQ(over.at("world_frozen"), "1");
  EXPECT_FALSE(std::filesystem::exists(game / "gamedata.dat"));
  EXPECT_FALSE(std::filesystem::exists(game / "rd2.dat"));
}

}  // namespace
}  // namespace nova
