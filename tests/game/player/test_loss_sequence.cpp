// The loss sequence and the game-over screen: the wreck's random draws, its drift, the debris
// burst, the freeze, the white-out, the banner, and what confirming the prompt saves and unlocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/music_synth.h"
#include "core/practice.h"
#include "game/ending/ending_ops.h"
#include "game/panel/panel_ops.h"
#include "game/player/player_ops.h"
#include "player_world.h"
#include "render/draw.h"
#include "support/temp_folder.h"

namespace nova {
namespace {

namespace fs = std::filesystem;

// Writes down the pieces it is asked to open and whether one is playing.
class PieceLog final : public MusicSynth {
 public:
  void open(const std::string& path) override { opened.push_back(path); }
  void seek_start() override {}
  void play() override { is_playing = true; }
  void stop() override { is_playing = false; }
  void close() override {}
  bool playing() const override { return is_playing; }
  void render(float* out, int frames) override {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  }
  std::vector<std::string> opened;
  bool is_playing = false;
};

class Loss : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_loss_world();
    Player.life = 0;
    set_music_synth(&music);
    music_open = 0;
  }
  void TearDown() override {
    music_open = 0;
    set_music_synth(nullptr);
  }
  static void fill(std::array<WreckParticle, WRECK_SLOTS>& pool, int age) {
    for (WreckParticle& p : pool) p = {1, 160, 400, 0, 0, age};
  }
  PieceLog music;
};

// Replays depend on the count: one jitter draw always; with the wreck shown, one age step per
// burning fire and smoke, one draw per free slot scanned for a spawn, and two per debris piece
// when they burst at frame 30.
TEST_F(Loss, RandomDrawsOfOneStep) {
  struct Case {
    const char* name;
    int rescue_state;
    int timer_before;
    int want_draws;
  } cases[] = {
      {"wreck, pools full", 1, 0, 1 + 40}, {"wreck, debris burst", 1, 29, 1 + 40 + 40},
      {"rescue running on", 2, 0, 1 + 40}, {"boss item delivered", 3, 29, 1},
      {"boss item lost", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::reset_loss_world();
    Player.life = 0;
    fill(WreckFire, 0);
    fill(WreckSmoke, 0);
    RescueState = c.rescue_state;
    LossTimer = c.timer_before;
    EXPECT_EQ(test::draws_made(update_player_loss, 777, 200), c.want_draws);
  }
}

TEST_F(Loss, WreckDriftsUpOnlyWhileTheRescueRuns) {
  struct Case {
    int rescue_state;
    float y, want_y;
  } cases[] = {{1, 300, 299.4f}, {1, -100, -100}, {1, -99.5f, -100.1f}, {2, 300, 300}, {3, 300, 300}};
  for (const Case& c : cases) {
    test::reset_loss_world();
    Player.life = 0;
    RescueState = c.rescue_state;
    Player.y = c.y;
    update_player_loss();
    EXPECT_FLOAT_EQ(Player.y, c.want_y) << "RescueState " << c.rescue_state << ", y " << c.y;
  }
}

TEST_F(Loss, TimerAndSpinAdvanceAndTheWorldFreezesAt380) {
  loss_spin_angle = 359;
  LossTimer = 378;
  music_open = 1;
  update_player_loss();
  EXPECT_EQ(LossTimer, 379);
  EXPECT_EQ(loss_spin_angle, 0);
  EXPECT_EQ(world_frozen, 0);
  EXPECT_EQ(music_open, 1);
  update_player_loss();
  EXPECT_EQ(LossTimer, 380);
  EXPECT_EQ(world_frozen, 1);
  EXPECT_EQ(music_open, 0);
}

// Thirty frames in, all twenty pieces leave the ship at once, in random directions at 0.2 to
// 2 pixels per frame; they move in the same call.
TEST_F(Loss, DebrisBurstsFromTheShipAtFrame30) {
  LossTimer = 28;
  update_player_loss();
  EXPECT_EQ(test::on_count(WreckDebris), 0);
  update_player_loss();
  ASSERT_EQ(LossTimer, 30);
  EXPECT_EQ(test::on_count(WreckDebris), WRECK_SLOTS);
  bool spread = false;
  for (const WreckParticle& d : WreckDebris) {
    const double speed = std::hypot(d.vx, d.vy);
    EXPECT_GE(speed, 0.2 - 1e-6);
    EXPECT_LE(speed, 2.0 + 1e-6);
    EXPECT_FLOAT_EQ(d.x, Player.x + d.vx);
    EXPECT_FLOAT_EQ(d.y, Player.y + d.vy);
    EXPECT_EQ(d.age, 1);
    spread = spread || std::abs(d.vx - WreckDebris[0].vx) > 1e-3f;
  }
  EXPECT_TRUE(spread);
  // They burn out at age 250.
  for (WreckParticle& d : WreckDebris) d.age = 249;
  update_player_loss();
  EXPECT_EQ(test::on_count(WreckDebris), WRECK_SLOTS);
  update_player_loss();
  EXPECT_EQ(test::on_count(WreckDebris), 0);
}

// The additive white-out covers the playfield from frame 251 and is full white at 378.
TEST_F(Loss, WhiteOutCoversThePlayfield) {
  struct Case {
    int timer_before;
    std::uint16_t want;
  } cases[] = {{249, 0x0000}, {377, 0xFFFF}, {379, 0xFFFF}};
  for (const Case& c : cases) {
    Display.back_buffer.emplace(PLAYFIELD_W, PLAYFIELD_H);
    Display.device3d = true;
    reset_device_states();
    begin_scene();
    RescueState = 3;  // no wreck drawn: only the white-out
    LossTimer = c.timer_before;
    update_player_loss();
    end_scene();
    const Surface& back = *Display.back_buffer;
    EXPECT_EQ(back.at(0, 0), c.want) << c.timer_before;
    EXPECT_EQ(back.at(319, 479), c.want) << c.timer_before;
    EXPECT_EQ(back.at(160, 240), c.want) << c.timer_before;
  }
  Display.back_buffer.reset();
  Display.device3d = false;
}

TEST_F(Loss, BannerFadesInAndShrinksIntoPlace) {
  struct Case {
    int timer, rescue_state, frozen;
    GameOverBanner want;
  } cases[] = {
      {300, 1, 0, {0, 0, 0, 0, 0}},   {301, 1, 0, {1, 1, 3, 79, 0}},  {320, 0, 0, {1, 1, 64, 60, 0}},
      {379, 1, 0, {1, 1, 252, 1, 0}}, {380, 1, 1, {1, 1, 255, 0, 1}}, {380, 3, 1, {1, 5, 255, 0, 1}},
  };
  for (const Case& c : cases) {
    LossTimer = c.timer;
    RescueState = c.rescue_state;
    world_frozen = c.frozen;
    const GameOverBanner b = game_over_banner();
    SCOPED_TRACE(std::to_string(c.timer) + " / " + std::to_string(c.rescue_state));
    EXPECT_EQ(b.shown, c.want.shown);
    EXPECT_EQ(b.texture_slot, c.want.texture_slot);
    EXPECT_EQ(b.alpha, c.want.alpha);
    EXPECT_EQ(b.inset, c.want.inset);
    EXPECT_EQ(b.prompt, c.want.prompt);
  }
}

// The prompt answers only once the world is frozen; confirming goes back to the title, with
// the score file always written and the replay only for hand_down outside the demo.
class GameOver : public Loss {
 protected:
  void SetUp() override {
    Loss::SetUp();
    work.emplace("nova-game-over");
    ASSERT_TRUE(work->made());
    LossTimer = 380;
    world_frozen = 1;
    StageClock = 2500;
    boss_phase = 1;
    BossPhaseCounter = 900;
    EndingClock = 1000;
    title_counter = 55;
    play_setup_pending = 1;
  }
  void TearDown() override {
    work.reset();
    GameMode = MODE_PLAY;
    attract_demo = 0;
    Loss::TearDown();
  }
  bool exists(const char* name) const { return fs::exists(work->path() / name); }
  std::optional<test::WorkInTempFolder> work;
};

TEST_F(GameOver, PromptWaitsForTheFreezeAndAButton) {
  struct Case {
    const char* name;
    int frozen, fire, hand_down;
  } cases[] = {{"not frozen yet", 0, 1, 1}, {"no button", 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_frozen = c.frozen;
    ControlWord.fire = c.fire;
    ControlWord.hand_down = c.hand_down;
    update_game_over();
    EXPECT_EQ(GameMode, MODE_PLAY);
    EXPECT_FALSE(exists("gamedata.dat"));
  }
}

TEST_F(GameOver, ConfirmingReturnsToTheTitle) {
  struct Case {
    const char* name;
    int fire, hand_down, demo;
    bool replay_saved;
  } cases[] = {
      {"fire", 1, 0, 0, false},
      {"hand_down", 0, 1, 0, true},
      {"both", 1, 1, 0, true},
      {"hand_down in the demo", 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(work->path() / "gamedata.dat");
    fs::remove(work->path() / "rd2.dat");
    GameMode = MODE_PLAY;
    attract_demo = c.demo;
    boss_phase = 1;
    StageClock = 2500;
    RescueState = 3;
    music.opened.clear();
    ControlWord = ControlState{};
    ControlWord.fire = c.fire;
    ControlWord.hand_down = c.hand_down;
    update_game_over();
    EXPECT_EQ(GameMode, MODE_TITLE);
    EXPECT_TRUE(exists("gamedata.dat"));
    EXPECT_EQ(exists("rd2.dat"), c.replay_saved);
    EXPECT_EQ(StageClock, 0);
    EXPECT_EQ(boss_phase, 0);
    EXPECT_EQ(RescueState, 1);
    EXPECT_EQ(attract_demo, 0);
    EXPECT_EQ(BossPhaseCounter, 0);
    EXPECT_EQ(EndingClock, 0);
    EXPECT_EQ(title_counter, 0);
    EXPECT_EQ(play_setup_pending, 0);
    EXPECT_EQ(music.opened, std::vector<std::string>{"SOUND/title.mid"});
    EXPECT_EQ(music_open, 1);
  }
}

// Only a game that ended with the boss item delivered and the ship alive unlocks pictures,
// and only those of the rare items brought home in it; unlocked ones stay unlocked.
TEST_F(GameOver, UnlocksOnlyAfterARescueWithTheShipAlive) {
  struct Case {
    const char* name;
    int life, rescue_state;
    bool unlocks;
  } cases[] = {
      {"rescued, alive", 4, 3, true},
      {"rescued, lost", 0, 3, false},
      {"boss item lost", 4, 0, false},
      {"stage not finished", 4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = MODE_PLAY;
    for (int& flag : CollectedItems) flag = 0;
    CollectedItems[7] = 1;
    RareItems = {};
    RareItems[0] = 1;
    RareItems[3] = 1;
    Player.life = c.life;
    RescueState = c.rescue_state;
    ControlWord = ControlState{};
    ControlWord.fire = 1;
    update_game_over();
    ASSERT_EQ(GameMode, MODE_TITLE);
    EXPECT_EQ(CollectedItems[0], c.unlocks ? 1 : 0);
    EXPECT_EQ(CollectedItems[3], c.unlocks ? 1 : 0);
    EXPECT_EQ(CollectedItems[1], 0);
    EXPECT_EQ(CollectedItems[7], 1);
  }
}

// A practice game leaves no mark: confirming writes neither the score file nor the replay,
// unlocks nothing after a rescue, and the panel does not raise the high score.
TEST_F(GameOver, PracticeGamesWriteNothingAndUnlockNothing) {
  for (const PracticeSettings p : {PracticeSettings{1, 0}, PracticeSettings{0, 1}, PracticeSettings{1, 1}}) {
    SCOPED_TRACE(std::to_string(p.immune) + " " + std::to_string(p.boss));
    Practice = p;
    GameMode = MODE_PLAY;
    HighScore = 1000;
    Score = 5000;
    draw_hud();
    EXPECT_EQ(HighScore, 1000);
    for (int& flag : CollectedItems) flag = 0;
    RareItems = {};
    RareItems[2] = 1;
    Player.life = 4;
    RescueState = 3;
    ControlWord = ControlState{};
    ControlWord.hand_down = 1;
    update_game_over();
    EXPECT_EQ(GameMode, MODE_TITLE);
    EXPECT_FALSE(exists("gamedata.dat"));
    EXPECT_FALSE(exists("rd2.dat"));
    EXPECT_EQ(CollectedItems[2], 0);
  }
  Practice = PracticeSettings{};
}

}  // namespace
}  // namespace nova
