// The second half of the stage in one headless game that nothing can harm: each later enemy
// type at its first timeline event with its starting values and first step, its first shot at
// its fire_clock, and the skip of the pre-boss scene with X into an empty stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = nova::test::process_folder("nova_late_stage_run");

using Record = std::map<std::string, double>;

// The flat records of the array that follows `"key": [`.
std::vector<Record> records(const std::string& json, const std::string& key) {
  std::vector<Record> out;
  std::size_t at = json.find("\"" + key + "\": [");
  if (at == std::string::npos) return out;
  const std::size_t end = json.find(']', at);
  for (at = json.find('{', at); at < end; at = json.find('{', at + 1)) {
    Record r;
    const std::size_t close = json.find('}', at);
    for (std::size_t q = json.find('"', at); q < close; q = json.find('"', q + 1)) {
      const std::size_t q2 = json.find('"', q + 1);
      r[json.substr(q + 1, q2 - q - 1)] = std::strtod(json.c_str() + q2 + 2, nullptr);
      q = json.find_first_of(",}", q2);
    }
    out.push_back(r);
  }
  return out;
}

double number(const std::string& json, const std::string& field) {
  const std::size_t f = json.find("\"" + field + "\": ");
  return f == std::string::npos ? -1e9 : std::strtod(json.c_str() + f + field.size() + 4, nullptr);
}

// Frame f of a run shows StageClock f - 1: an event of clock T runs in frame T + 1, where the
// new enemy also takes its first step.
struct FirstEvent {
  const char* pool;
  int clock;
  Record values;   // of slot 0 after its first step
  int fire_clock;  // 0: none checked
  const char* bullets;
  int bullet_count;  // new bullets within 16 x 4 pixels of (x, y + dy) in that frame
  float dy;
};

const std::vector<FirstEvent> kTypes = {
    {"ENEMY_DRIFTER",
     7901,
     {{"hit_points", 30}, {"score", 100}, {"x", 351.6}, {"y", 180.3}, {"vx", -0.4}, {"vy", 0.3}},
     250,
     "KindBullet",
     3,
     0},
    {"ENEMY_BOX_PATROL",
     17250,
     {{"hit_points", 15}, {"score", 100}, {"x", -14.8}, {"y", 100}, {"speed", 20}},
     250,
     "RoundBullet",
     1,
     0},
    {"ENEMY_MISSILE_SHIP",
     17950,
     {{"hit_points", 400}, {"score", 450}, {"x", 160}, {"y", -31.8}, {"vy", 0.2}},
     500,
     "",
     0,
     0},
    // Its first bullet leaves the screen at once: it fires from above the top edge.
    {"ENEMY_SPIN_TURRET",
     19500,
     {{"hit_points", 160}, {"score", 150}, {"y", -48 + 0.098016}, {"vy", 0.098016}, {"heading", 0.16}},
     250,
     "",
     0,
     0},
    {"ENEMY_LOOPER",
     19750,
     {{"hit_points", 15}, {"score", 150}, {"x", 161.2}, {"heading", 90.5}},
     250,
     "RoundBullet",
     1,
     0},
    {"ENEMY_GUNSHIP",
     23500,
     {{"hit_points", 50}, {"score", 300}, {"x", -30.007}, {"y", 0.3}, {"vx", 1.993}, {"turn", 1}, {"frame", 1}},
     260,
     "HomingBomb",
     1,
     16},
    {"ENEMY_BATTLESHIP",
     26250,
     {{"hit_points", 1000}, {"score", 1000}, {"x", 0.6}, {"vy", -1.594}, {"aux", 30}},
     600,
     "KindBullet",
     7,
     24},
    {"ENEMY_FADER",
     31250,
     {{"hit_points", 40}, {"score", 200}, {"x", 20}, {"y", 60}, {"aux", 49.8}, {"speed", 2}},
     400,
     "RoundBullet",
     1,
     0},
    {"ENEMY_AIMING_CRUISER",
     33050,
     {{"hit_points", 400}, {"score", 450}, {"y", -31}, {"heading", 180}, {"speed", 1}},
     0,
     "",
     0,
     0},
    {"ENEMY_WEAVER",
     34550,
     {{"hit_points", 15}, {"score", 100}, {"y", -30}, {"heading", 180}, {"turn", 1}},
     0,
     "",
     0,
     0},
};

constexpr const char* kEnemyPools[] = {
    "ENEMY_FIGHTER", "ENEMY_GROUND_GUN",     "ENEMY_CARRIER",   "ENEMY_CARRIER_RIDER", "ENEMY_LOW_FLIER",
    "ENEMY_HUNTER",  "ENEMY_POD_SHIP",       "ENEMY_DRIFTER",   "ENEMY_BOX_PATROL",    "ENEMY_MISSILE_SHIP",
    "ENEMY_LOOPER",  "ENEMY_SPIN_TURRET",    "ENEMY_GUNSHIP",   "ENEMY_BATTLESHIP",    "ENEMY_WEAVER",
    "ENEMY_FADER",   "ENEMY_AIMING_CRUISER", "ENEMY_BURST_POD",
};

std::string dump(int frame) { return nova::test::read_text(kDir / ("s" + std::to_string(frame) + ".json")); }

// X is held from frame 36751 (clock 36750) on: the scene skips in the next frame.
constexpr int kHeld = 36751;

class LateStageRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::create_directories(kDir);
    std::ofstream(kDir / "keys.txt") << "1 -\n" << kHeld << " x\n";
    std::vector<int> frames = {kHeld, kHeld + 1};
    for (const FirstEvent& t : kTypes) {
      frames.push_back(t.clock + 1);
      if (t.fire_clock) frames.push_back(t.clock + t.fire_clock);
    }
    std::string args =
        "--headless --play --practice-immune --seed 12345 --inputs keys.txt "
        "--frames " +
        std::to_string(kHeld + 1);
    for (int f : frames) {
      fs::remove(kDir / ("s" + std::to_string(f) + ".json"));
      args += " --state " + std::to_string(f) + ":s" + std::to_string(f) + ".json";
    }
    run_ = nova::test::run_game_shell(kDir, args);
  }
  void SetUp() override {
    if (run_.status == 2) GTEST_SKIP() << "this build has no --practice-immune: " << run_.out;
    ASSERT_EQ(run_.status, 0) << run_.out;
  }
  static inline nova::test::GameRun run_;
};

TEST_F(LateStageRun, EachTypeArrivesWithItsStartingValuesAndFiresAtItsFireClock) {
  for (const FirstEvent& t : kTypes) {
    SCOPED_TRACE(t.pool);
    const std::vector<Record> spawned = records(dump(t.clock + 1), t.pool);
    ASSERT_FALSE(spawned.empty());
    const Record& e = spawned.front();
    EXPECT_EQ(e.at("slot"), 0);
    EXPECT_EQ(e.at("age"), 1);
    for (const auto& [field, value] : t.values) EXPECT_NEAR(e.at(field), value, 1e-4) << field;
    if (!t.fire_clock) continue;
    const std::string fired = dump(t.clock + t.fire_clock);
    const Record shooter = records(fired, t.pool).front();
    EXPECT_EQ(shooter.at("fire_clock"), t.fire_clock);
    if (!*t.bullets) continue;
    int near = 0;
    for (const Record& b : records(fired, t.bullets)) {
      near += std::fabs(b.at("x") - shooter.at("x")) <= 16 && std::fabs(b.at("y") - (shooter.at("y") + t.dy)) <= 4;
    }
    EXPECT_GE(near, t.bullet_count);
  }
}

TEST_F(LateStageRun, XSkipsThePrebossSceneAfterClock36750IntoAnEmptyStage) {
  const std::string held = dump(kHeld);
  EXPECT_EQ(number(held, "StageClock"), 36750);
  EXPECT_EQ(number(held, "hand"), 1);
  const std::string skipped = dump(kHeld + 1);
  EXPECT_EQ(number(skipped, "StageClock"), 41151);
  for (const char* pool : kEnemyPools) EXPECT_TRUE(records(skipped, pool).empty()) << pool;
}

}  // namespace
