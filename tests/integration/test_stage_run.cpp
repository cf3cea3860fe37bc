// The stage in scripted headless games: the first fighter's road from the timeline to its shot,
// a fighter shot down, and the whole early stage repeatable from its seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = nova::test::process_folder("nova_stage_run");

// Plays with the key script, a state dump after each frame in `dumps`; returns the output.
std::string play(const std::string& keys, int frames, const std::vector<int>& dumps) {
  fs::create_directories(kDir);
  std::ofstream(kDir / "keys.txt") << keys;
  std::string args = "--headless --play --seed 12345 --inputs keys.txt --hash --frames " + std::to_string(frames);
  for (int f : dumps) {
    fs::remove(kDir / ("s" + std::to_string(f) + ".json"));
    args += " --state " + std::to_string(f) + ":s" + std::to_string(f) + ".json";
  }
  return nova::test::run_game_shell(kDir, args).out;
}

std::string dump(int frame) { return nova::test::read_text(kDir / ("s" + std::to_string(frame) + ".json")); }

// The text of the array that follows `"key": [` (empty when the key is missing).
std::string pool(const std::string& json, const std::string& key) {
  const std::size_t begin = json.find("\"" + key + "\": [");
  if (begin == std::string::npos) return {};
  int depth = 0;
  for (std::size_t i = json.find('[', begin); i < json.size(); ++i) {
    if (json[i] == '[') ++depth;
    if (json[i] == ']' && --depth == 0) return json.substr(begin, i - begin + 1);
  }
  return {};
}

int records(const std::string& array) {
  int n = 0;
  for (std::size_t p = array.find("\"slot\""); p != std::string::npos; p = array.find("\"slot\"", p + 1)) {
    ++n;
  }
  return n;
}

double number(const std::string& text, const std::string& field) {
  const std::size_t f = text.find("\"" + field + "\": ");
  if (f == std::string::npos) return -1e9;
  return std::strtod(text.c_str() + f + field.size() + 4, nullptr);
}

// Frame f of the run is StageClock f - 1: the event of frame 1100 runs in frame 1101, where the
// fighter also makes its first move; it fires in its 75th frame of life, frame 1175.
TEST(StageRun, FirstFighterComesDownAndFiresItsKindBullet) {
  play("1 -\n", 1175, {1100, 1101, 1174, 1175});
  EXPECT_EQ(number(dump(1100), "TimelineCursor"), 0);
  EXPECT_EQ(records(pool(dump(1100), "ENEMY_FIGHTER")), 0);

  const std::string spawned = dump(1101);
  EXPECT_EQ(number(spawned, "TimelineCursor"), 1);
  const std::string fighter = pool(spawned, "ENEMY_FIGHTER");
  ASSERT_EQ(records(fighter), 1) << spawned;
  EXPECT_EQ(number(fighter, "slot"), 0);
  EXPECT_NEAR(number(fighter, "x"), 160, 0.01);
  EXPECT_FLOAT_EQ(number(fighter, "y"), -32 + 1.2f);  // moved once, straight down
  EXPECT_EQ(number(fighter, "heading"), 180);
  EXPECT_EQ(number(fighter, "hit_points"), 15);

  EXPECT_EQ(records(pool(dump(1174), "KindBullet")), 0);
  const std::string fired = dump(1175);
  EXPECT_EQ(number(pool(fired, "ENEMY_FIGHTER"), "fire_clock"), 75);
  const std::string bullet = pool(fired, "KindBullet");
  ASSERT_EQ(records(bullet), 1) << fired;
  EXPECT_EQ(number(bullet, "kind"), 1);
  EXPECT_EQ(number(bullet, "hit_points"), 7);
}

// The ship holds fire from its hand-over on: the first fighters die in front of it, each for
// 100 points with an explosion and ten bits of debris.
TEST(StageRun, FightersShotDownScoreAndExplode) {
  std::vector<int> frames;
  for (int f = 1101; f <= 1200; ++f) frames.push_back(f);
  play("1 -\n700 c\n", 1200, frames);
  int kill_frame = 0;
  for (int f : frames) {
    if (number(dump(f), "Score") > 0) {
      kill_frame = f;
      break;
    }
  }
  ASSERT_GT(kill_frame, 0) << "no fighter was shot down";
  const std::string json = dump(kill_frame);
  EXPECT_EQ(number(json, "Score"), 100);
  const std::string explosions = pool(json, "Explosion");
  ASSERT_EQ(records(explosions), 1);
  EXPECT_EQ(number(explosions, "size"), 30);
  EXPECT_EQ(records(pool(json, "Debris")), 10);
}

TEST(StageRun, TheStageIsRepeatableFromItsSeed) {
  const std::string keys = "1 -\n700 c\n1500 c,left\n1700 c,right\n2100 c\n";
  const std::string a = play(keys, 3500, {});
  const std::string b = play(keys, 3500, {});
  EXPECT_NE(a.find("frame=3500 stage_clock=3499 "), std::string::npos) << a;
  EXPECT_EQ(a, b);
}

// The text from the object `"key": {` on (empty when the key is missing).
std::string object(const std::string& json, const std::string& key) {
  const std::size_t begin = json.find("\"" + key + "\": {");
  return begin == std::string::npos ? std::string() : json.substr(begin);
}

// A bomb launched on Z as the first fighters come down: one life unit, 300 frames, and the
// column clears the fighters (100 points each) and their bullets (1 point each).
TEST(StageRun, BombClearsItsColumn) {
  play("1 -\n1175 z\n1177 -\n", 1475, {1174, 1175, 1240, 1300, 1474, 1475});
  EXPECT_EQ(number(object(dump(1174), "Player"), "life"), 10);
  EXPECT_EQ(number(object(dump(1174), "Bomb"), "active"), 0);
  const std::string launched = dump(1175);
  EXPECT_EQ(number(object(launched, "Player"), "life"), 9);
  EXPECT_EQ(number(object(launched, "Bomb"), "frame"), 1);
  EXPECT_EQ(number(object(launched, "Bomb"), "body_on"), 1);
  EXPECT_EQ(records(pool(launched, "ENEMY_FIGHTER")), 3);
  EXPECT_EQ(records(pool(launched, "KindBullet")), 1);

  // The first fighter and the bullet it fired, struck twice each in the column.
  const std::string first = dump(1240);
  EXPECT_EQ(number(first, "Score"), 101);
  EXPECT_EQ(records(pool(first, "Explosion")), 1);
  EXPECT_GT(records(pool(first, "BombSmoke")), 10);
  const std::string cleared = dump(1300);
  EXPECT_EQ(number(cleared, "Score"), 503);
  EXPECT_EQ(records(pool(cleared, "ENEMY_FIGHTER")), 0);
  EXPECT_EQ(records(pool(cleared, "KindBullet")), 0);

  EXPECT_EQ(number(object(dump(1474), "Bomb"), "frame"), 300);
  EXPECT_EQ(number(object(dump(1475), "Bomb"), "active"), 0);
  EXPECT_EQ(number(object(dump(1475), "Player"), "life"), 9);
}

}  // namespace
