// The game's explosion sound through the real spawner: the chain's pitch, the pan rule and the
// silent demo, heard in the mix.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/mixer.h"
#include "audio/sound.h"
#include "core/modes.h"
#include "game/effects/explosions.h"
#include "game/player/hand.h"
#include "game/stage/enemy.h"
#include "wave_bytes.h"

namespace nova {
namespace {

// Spawns explosions and checks what reaches the channel SOUND_BAKU. The fixture starts the mixer,
// then loads a ramp into the channel. Each test sets the globals Hand and attract_demo, calls
// explode_at, reads the channel's frequency and pan, and counts the frames heard by pulling the
// mix itself. TearDown resets the globals, which outlive a test.
constexpr int kLength = 2205;  // 0.1 s at 22050 Hz

class ExplosionSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    attract_demo = 0;
    sound_enabled = init_sound_mixer();
    path_ = test::temp_path("explosion_sound.wav");
    test::write_file(path_, test::simple_wave(test::Format{}, test::pcm16(test::ramp(kLength, 4))));
    ASSERT_EQ(load_sound(SOUND_BAKU, path_.c_str()), 1);
  }
  void TearDown() override {
    release_sounds();
    sound_enabled = 0;
    attract_demo = 0;
    Hand = HandState{};
    Explosion = {};
    std::filesystem::remove(path_);
  }
  // Frames the channel plays before it stops.
  static int played_frames() {
    // A frame counts when its left sample is non-zero, so the silent rest of the block in which
    // the voice ends adds nothing.
    std::vector<float> out(2 * 64);
    int frames = 0;
    while (sound_playing(SOUND_BAKU) && frames < 100000) {
      std::fill(out.begin(), out.end(), 0.0f);
      sound_mixer().mix(out.data(), 64, 1.0f);
      for (int i = 0; i < 64; ++i) frames += out[2 * static_cast<std::size_t>(i)] != 0.0f;
    }
    return frames;
  }
  static void explode_at(float x) {
    Enemy e;
    e.x = x;
    e.y = 200.0f;
    e.hit_points = 0;
    spawn_enemy_explosion(e, 0);
    Explosion = {};
  }
  std::string path_;
};

TEST_F(ExplosionSoundTest, PitchRisesWithTheChainAndPanFollowsX) {
  struct Case {
    const char* name;
    int kills, timer;
    float x;
    int frequency, pan;
  } cases[] = {
      {"no chain", 0, 0, 0.0f, 25000, -2500},
      {"one kill is no chain", 1, 5, 320.0f, 25000, 2500},
      {"chain of two; x 160 keeps the pan", 2, 5, 160.0f, 26000, 2500},
      {"hand at home", 2, 0, 100.0f, 25000, -937},
      {"chain of ten, reeling in", 10, 120, -16.0f, 30000, -2750},
  };
  // The order of the cases matters: they share one channel, so x 160, whose own pan is 0, keeps
  // the 2500 of the case before. Elsewhere the pan is (x - 160) * 15.625 cut toward zero: x 100
  // gives -937.5, hence -937.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hand.kills = c.kills;
    Hand.timer = c.timer;
    explode_at(c.x);
    EXPECT_EQ(SoundChannels[SOUND_BAKU].frequency, c.frequency);
    EXPECT_EQ(SoundChannels[SOUND_BAKU].pan, c.pan);
    EXPECT_EQ(sound_playing(SOUND_BAKU), 1);
    // At 25000 the 2205 samples last 2205 * 44100 / 25000 = 3889.6 output frames, at 30000 only
    // 3241.4.
    EXPECT_NEAR(played_frames(), kLength * 44100.0 / c.frequency, 1.5);
  }
}

TEST_F(ExplosionSoundTest, DemoTunesButStaysSilent) {
  attract_demo = 1;
  Hand.kills = 4;
  Hand.timer = 10;
  explode_at(32.0f);
  // Four kills raise the base pitch by 4 * 500, from 25000 to 27000.
  EXPECT_EQ(SoundChannels[SOUND_BAKU].frequency, 27000);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].pan, -2000);
  EXPECT_EQ(sound_playing(SOUND_BAKU), 0);
  EXPECT_EQ(played_frames(), 0);
}

}  // namespace
}  // namespace nova
