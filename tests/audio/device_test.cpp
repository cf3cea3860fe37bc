// The sound channels on a real SDL audio device: none at all, the dummy driver, and the disk
// driver that writes the exact mixed stream to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/mixer.h"
#include "audio/sound.h"
#include "core/modes.h"
#include "platform/audio_device.h"
#include "wave_bytes.h"

namespace nova {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    saved_driver_ = driver ? driver : "";
    had_driver_ = driver != nullptr;
    attract_demo = 0;
  }
  void TearDown() override {
    sound_enabled = 1;
    release_sounds();
    sound_enabled = 0;
    if (had_driver_) {
      ::setenv("SDL_AUDIODRIVER", saved_driver_.c_str(), 1);
    } else {
      ::unsetenv("SDL_AUDIODRIVER");
    }
  }
  // Waits (a generous bound only keeps a broken device from hanging the test) until the channel
  // has played out.
  static void wait_until_stopped(int channel) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sound_playing(channel) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int load_ramp(int channel, const std::string& path) {
    test::Format f;
    f.rate = MIX_RATE;
    test::write_file(path, test::simple_wave(f, test::pcm16(test::ramp(1000))));
    return load_sound(channel, path.c_str());
  }

  std::string saved_driver_;
  bool had_driver_ = false;
};

TEST_F(DeviceTest, NoDeviceMeansSilence) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(init_direct_sound(), 0);
  EXPECT_FALSE(sound_output_exists());
  EXPECT_FALSE(platform::audio_device_open());
  sound_enabled = 0;
  EXPECT_EQ(load_sound(0, "SOUND\\shot.wav"), 0);
  EXPECT_EQ(play_sound(0, PLAY_START), 1);
}

TEST_F(DeviceTest, DummyDevicePlaysOutAndReleases) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  sound_enabled = init_direct_sound();
  ASSERT_EQ(sound_enabled, 1);
  EXPECT_TRUE(platform::audio_device_open());
  const std::string path = test::temp_path("device_dummy.wav");
  ASSERT_EQ(load_ramp(5, path), 1);
  trigger_sound(5, 0, sound_pan(40.0f));
  EXPECT_EQ(sound_playing(5), 1);
  wait_until_stopped(5);
  EXPECT_EQ(sound_playing(5), 0);
  release_sounds();
  EXPECT_FALSE(platform::audio_device_open());
  EXPECT_FALSE(sound_output_exists());
  std::filesystem::remove(path);
}

// The disk driver writes the stream the callback produced: the ramp appears in it whole,
// sample for sample, at the level of the final mix.
TEST_F(DeviceTest, DiskDriverCapturesTheMix) {
  const std::string capture = test::temp_path("device_capture.raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  sound_enabled = init_direct_sound();
  if (!sound_enabled) GTEST_SKIP() << "this SDL has no disk audio driver";
  const std::string path = test::temp_path("device_disk.wav");
  ASSERT_EQ(load_ramp(0, path), 1);
  trigger_sound(0, 0, 0);
  wait_until_stopped(0);
  release_sounds();  // closes the device: the file is complete

  std::ifstream in(capture, std::ios::binary);
  std::vector<std::int16_t> stream;
  std::int16_t s;
  while (in.read(reinterpret_cast<char*>(&s), 2)) stream.push_back(s);
  std::size_t first = 0;
  while (first < stream.size() && stream[first] == 0) ++first;
  ASSERT_LE(first + 2000, stream.size());
  for (int k = 0; k < 1000; ++k) {
    const auto expected = static_cast<std::int16_t>(std::lrint((k + 1) * 8 / 32768.0f * EFFECTS_GAIN * 32767.0f));
    ASSERT_EQ(stream[first + 2 * static_cast<std::size_t>(k)], expected) << k;
    ASSERT_EQ(stream[first + 2 * static_cast<std::size_t>(k) + 1], expected) << k;
  }
  for (std::size_t i = first + 2000; i < stream.size(); ++i) ASSERT_EQ(stream[i], 0) << i;
  std::filesystem::remove(path);
  std::filesystem::remove(capture);
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::unsetenv("SDL_DISKAUDIODELAY");
}

}  // namespace
}  // namespace nova
