// The sound channels through their game interface, with the mix pulled straight from the mixer.
#include "audio/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "audio/fallback_sounds.h"
#include "audio/mixer.h"
#include "core/modes.h"
#include "wave_bytes.h"

namespace nova {
namespace {

using test::Bytes;
using test::Format;

constexpr int kRampFrames = 1000;
constexpr int kRampStep = 8;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    attract_demo = 0;
    sound_enabled = init_sound_mixer();
    dir_ = test::temp_path("sound/");
    std::filesystem::create_directories(dir_ + "SOUND");
  }
  void TearDown() override {
    sound_enabled = 1;
    release_sounds();
    sound_enabled = 0;
    attract_demo = 0;
    std::filesystem::remove_all(dir_);
  }

  // Writes the bytes as a file and loads it into the channel.
  int load(int channel, const Bytes& bytes, const std::string& name = "effect.wav") {
    test::write_file(dir_ + name, bytes);
    return load_sound(channel, (dir_ + name).c_str());
  }
  // A ramp at the mixing rate: one source frame per output frame.
  void load_ramp(int channel) {
    Format f;
    f.rate = MIX_RATE;
    ASSERT_EQ(load(channel, test::simple_wave(f, test::pcm16(test::ramp(kRampFrames, kRampStep)))), 1);
  }
  static std::vector<float> mix(int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 0.0f);
    sound_mixer().mix(out.data(), frames, 1.0f);
    return out;
  }
  // The ramp position an output frame came from, -1 for silence.
  static int position(const std::vector<float>& out, int frame) {
    const float v = out[2 * static_cast<std::size_t>(frame)];
    return v == 0.0f ? -1 : static_cast<int>(std::lrint(v * 32768.0f / kRampStep)) - 1;
  }

  std::string dir_;
};

// Every mode from the three states a channel can be in: where the next frame comes from, and
// whether the voice runs past the end of the sample.
TEST_F(SoundTest, PlayModesFollowTheBufferCalls) {
  enum Start { FRESH, PLAYING_AT_300, STOPPED_AT_300 };
  struct Case {
    const char* name;
    Start start;
    int mode;
    int first;  // position of the next frame, -1 silent
    bool loops;
  } cases[] = {
      {"loop from rest", FRESH, PLAY_LOOP, 0, true},
      {"stop at rest", FRESH, PLAY_STOP, -1, false},
      {"start from rest", FRESH, PLAY_START, 0, false},
      {"rewind at rest stays silent", FRESH, PLAY_REWIND, -1, false},
      {"other mode at rest", FRESH, 7, -1, false},
      {"loop while playing", PLAYING_AT_300, PLAY_LOOP, 300, true},
      {"stop while playing", PLAYING_AT_300, PLAY_STOP, -1, false},
      {"start while playing goes on", PLAYING_AT_300, PLAY_START, 300, false},
      {"rewind while playing restarts", PLAYING_AT_300, PLAY_REWIND, 0, false},
      {"other mode while playing", PLAYING_AT_300, -2, 300, false},
      {"start after a stop resumes", STOPPED_AT_300, PLAY_START, 300, false},
      {"loop after a stop resumes", STOPPED_AT_300, PLAY_LOOP, 300, true},
      {"rewind after a stop stays silent", STOPPED_AT_300, PLAY_REWIND, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_ramp(0);
    if (c.start != FRESH) {
      ASSERT_EQ(play_sound(0, PLAY_START), 1);
      mix(300);
      if (c.start == STOPPED_AT_300) {
        ASSERT_EQ(play_sound(0, PLAY_STOP), 1);
      }
    }
    EXPECT_EQ(play_sound(0, c.mode), 1);
    EXPECT_EQ(sound_playing(0), c.first >= 0 ? 1 : 0);
    const int to_end = c.first >= 0 ? kRampFrames - c.first : 10;
    const std::vector<float> out = mix(to_end + 10);
    EXPECT_EQ(position(out, 0), c.first);
    if (c.first < 0) continue;
    EXPECT_EQ(position(out, to_end - 1), kRampFrames - 1);
    EXPECT_EQ(position(out, to_end + 5), c.loops ? 5 : -1);
    EXPECT_EQ(sound_playing(0), c.loops ? 1 : 0);
  }
}

TEST_F(SoundTest, RewindAfterAStopThenStartPlaysFromTheBeginning) {
  load_ramp(0);
  play_sound(0, PLAY_START);
  mix(300);
  play_sound(0, PLAY_STOP);
  play_sound(0, PLAY_REWIND);
  play_sound(0, PLAY_START);
  EXPECT_EQ(position(mix(1), 0), 0);
}

// The trigger idiom restarts a playing channel: one voice from the beginning, never two.
TEST_F(SoundTest, RetriggerRestartsTheOneVoice) {
  load_ramp(1);
  struct Case {
    const char* name;
    int frames_before;  // mixed between the two triggers; 0: both in one frame
  } cases[] = {{"later", 200}, {"same frame", 0}, {"after the end", kRampFrames + 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trigger_sound(1, 0, 0);
    if (c.frames_before) mix(c.frames_before);
    trigger_sound(1, 0, 0);
    const std::vector<float> out = mix(3);
    EXPECT_EQ(position(out, 0), 0);
    EXPECT_EQ(position(out, 2), 2);
    mix(kRampFrames);
    EXPECT_EQ(sound_playing(1), 0);
  }
}

// The explosion's pitch: the channel's frequency is the playback rate of the sample, so a
// 22050 Hz sample tuned to f lasts length x 44100 / f output frames and its tones move by
// f / 22050.
TEST_F(SoundTest, FrequencyResamplesTheSample) {
  constexpr int kLength = 2205;    // 0.1 s
  constexpr double kTone = 441.0;  // 44.1 periods in the sample, whatever the rate
  Format f;                        // 22050 Hz
  ASSERT_EQ(load(SOUND_BAKU, test::simple_wave(f, test::pcm16(test::sine(kLength, kTone, 22050, 0.5)))), 1);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].frequency, 22050);
  for (int kills : {0, 2, 10, 40}) {
    const int frequency = 25000 + 500 * kills;
    SCOPED_TRACE(frequency);
    trigger_sound(SOUND_BAKU, frequency, 0);
    EXPECT_EQ(SoundChannels[SOUND_BAKU].frequency, frequency);
    const std::vector<float> out = mix(5000);
    int last = -1, crossings = 0;
    for (int i = 0; i < 5000; ++i) {
      if (out[2 * static_cast<std::size_t>(i)] != 0.0f) last = i;
      if (i > 0 && out[2 * static_cast<std::size_t>(i - 1)] < 0.0f && out[2 * static_cast<std::size_t>(i)] >= 0.0f)
        ++crossings;
    }
    const double expected_frames = kLength * 44100.0 / frequency;
    EXPECT_NEAR(last + 1, expected_frames, 1.5);
    EXPECT_NEAR(crossings, 44, 1);
    const double pitch = crossings / ((last + 1) / 44100.0);
    EXPECT_NEAR(pitch / (kTone * frequency / 22050.0), 1.0, 0.12);
    EXPECT_EQ(sound_playing(SOUND_BAKU), 0);
  }
}

// tune_sound sets each non-zero value inside its range, in the order frequency, volume, pan,
// and stops at the first refused one.
TEST_F(SoundTest, TuneSoundSetsInRangeValuesInOrder) {
  struct Case {
    const char* name;
    int frequency, volume, pan;
    int result;
    int expect_frequency, expect_volume, expect_pan;  // after tuning from 22050, -500, 700
  } cases[] = {
      {"zeros leave everything", 0, 0, 0, 1, 22050, -500, 700},
      {"frequency only", 30000, 0, 0, 1, 30000, -500, 700},
      {"lowest frequency", 100, 0, 0, 1, 100, -500, 700},
      {"highest frequency", 100000, 0, 0, 1, 100000, -500, 700},
      {"frequency too low stops the rest", 99, -100, -100, 0, 22050, -500, 700},
      {"frequency too high", 100001, 0, 0, 0, 22050, -500, 700},
      {"volume silence", 0, -10000, 0, 1, 22050, -10000, 700},
      {"volume above 0 refused, frequency kept", 40000, 1, 5, 0, 40000, -500, 700},
      {"volume too low", 0, -10001, 0, 0, 22050, -500, 700},
      {"pan full right", 0, 0, 10000, 1, 22050, -500, 10000},
      {"pan full left", 0, 0, -10000, 1, 22050, -500, -10000},
      {"pan out of range", 0, -20, 10001, 0, 22050, -20, 700},
  };
  Format f;
  ASSERT_EQ(load(3, test::simple_wave(f, test::pcm16(test::ramp(100)))), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(tune_sound(3, 22050, -500, 700), 1);
    EXPECT_EQ(tune_sound(3, c.frequency, c.volume, c.pan), c.result);
    EXPECT_EQ(SoundChannels[3].frequency, c.expect_frequency);
    EXPECT_EQ(SoundChannels[3].volume, c.expect_volume);
    EXPECT_EQ(SoundChannels[3].pan, c.expect_pan);
  }
}

// The pan reaches the mix: a positive pan attenuates the left side by its hundredths of a
// decibel, and a source at x = 160 (pan 0) keeps the pan of the previous trigger.
TEST_F(SoundTest, PanFollowsTheSourceAndZeroKeepsThePrevious) {
  Format f;
  f.rate = MIX_RATE;
  ASSERT_EQ(load(0, test::simple_wave(f, test::pcm16(std::vector<std::int16_t>(400, 8000)))), 1);
  struct Case {
    float x;
    double left, right;  // gains of the two sides
  } cases[] = {
      {320.0f, std::pow(10.0, -2500 / 2000.0), 1.0},
      {160.0f, std::pow(10.0, -2500 / 2000.0), 1.0},  // pan 0: the previous pan stays
      {0.0f, 1.0, std::pow(10.0, -2500 / 2000.0)},
      {-16.0f, 1.0, std::pow(10.0, -2750 / 2000.0)},
      {224.0f, std::pow(10.0, -1000 / 2000.0), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    trigger_sound(0, 0, sound_pan(c.x));
    const std::vector<float> out = mix(10);
    EXPECT_NEAR(out[10] / (8000 / 32768.0), c.left, 1e-4);
    EXPECT_NEAR(out[11] / (8000 / 32768.0), c.right, 1e-4);
  }
}

TEST(SoundPan, MapsPlayfieldXTruncatingTowardZero) {
  struct Case {
    float x;
    int pan;
  } cases[] = {{0.0f, -2500},  {160.0f, 0},  {320.0f, 2500}, {-16.0f, -2750}, {0.01f, -2499},
               {100.5f, -929}, {159.99f, 0}, {160.07f, 1},   {400.0f, 3750}};
  for (const Case& c : cases) EXPECT_EQ(sound_pan(c.x), c.pan) << c.x;
  EXPECT_LT(sound_pan(std::nanf("")), -10000);  // no source there: tune_sound refuses the pan
  EXPECT_GT(sound_pan(1e30f), 10000);
}

// During the attract demo nothing plays, while the settings still change and hold for later.
TEST_F(SoundTest, DemoIsSilentButTuningGoesOn) {
  Format f;
  f.rate = MIX_RATE;
  ASSERT_EQ(load(SOUND_BAKU, test::simple_wave(f, test::pcm16(std::vector<std::int16_t>(2000, 8000)))), 1);
  attract_demo = 1;
  trigger_sound(SOUND_BAKU, 22050, sound_pan(0.0f));
  EXPECT_EQ(play_sound(SOUND_BAKU, PLAY_LOOP), 1);
  EXPECT_EQ(sound_playing(SOUND_BAKU), 0);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].frequency, 22050);
  EXPECT_EQ(SoundChannels[SOUND_BAKU].pan, -2500);
  for (float v : mix(100)) ASSERT_EQ(v, 0.0f);

  attract_demo = 0;
  play_sound(SOUND_BAKU, PLAY_START);
  const std::vector<float> out = mix(4100);
  EXPECT_NEAR(out[1] / out[0], std::pow(10.0, -2500 / 2000.0), 1e-4);  // the demo's pan
  EXPECT_NE(out[2 * 3990], 0.0f);                                      // half speed: 2000 frames last 4000
  EXPECT_EQ(out[2 * 4010], 0.0f);
}

TEST_F(SoundTest, WithoutSoundEverythingIsANoOpThatSucceeds) {
  load_ramp(0);
  sound_enabled = 0;
  EXPECT_EQ(play_sound(0, PLAY_START), 1);
  EXPECT_EQ(tune_sound(0, 99, 5, 20000), 1);  // not even checked
  EXPECT_EQ(sound_playing(0), 0);
  EXPECT_EQ(load_sound(1, (dir_ + "effect.wav").c_str()), 0);
  sound_enabled = 1;
  EXPECT_EQ(SoundChannels[0].frequency, MIX_RATE);
  EXPECT_EQ(sound_playing(0), 0);
  EXPECT_EQ(SoundChannels[1].loaded, 0);
}

TEST_F(SoundTest, EmptyChannelsDoNothing) {
  for (int channel : {9, 15, -1, 16}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(play_sound(channel, PLAY_START), 0);
    EXPECT_EQ(tune_sound(channel, 30000, 0, 0), 0);
    EXPECT_EQ(sound_playing(channel), 0);
    trigger_sound(channel, 30000, 100);
  }
  EXPECT_EQ(load_sound(16, (dir_ + "none.wav").c_str()), 0);
  for (float v : mix(64)) ASSERT_EQ(v, 0.0f);
}

// A file that fails to read falls back to the built-in copy of the same name; a file that reads
// but holds a format no buffer takes does not.
TEST_F(SoundTest, LoadFallsBackOnlyWhenTheFileFails) {
  unsigned long fallback_size = 0;
  const bool has_fallback = fallback_sound("SOUND\\shot.wav", &fallback_size) != nullptr;
  Format f24;
  f24.bits = 24;
  Bytes damaged = test::simple_wave(Format{}, test::pcm16(test::ramp(50)));
  damaged[8] = 'X';
  struct Case {
    const char* name;
    const char* file;  // under SOUND/, or nullptr for no file at all
    Bytes bytes;
    int result;
    bool from_fallback;
  } cases[] = {
      {"good file", "shot.wav", test::simple_wave(Format{}, test::pcm16(test::ramp(50))), 1, false},
      {"missing file", nullptr, {}, has_fallback ? 1 : 0, true},
      {"damaged file", "shot.wav", damaged, has_fallback ? 1 : 0, true},
      {"damaged file with no built-in copy", "zap.wav", damaged, 0, false},
      {"format no buffer takes", "shot.wav", test::simple_wave(f24, Bytes(150, 1)), 0, false},
      {"no whole frame", "shot.wav", test::simple_wave(Format{}, Bytes{1}), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ + "SOUND/shot.wav");
    std::string name = dir_ + "SOUND\\shot.wav";
    if (c.file) {
      test::write_file(dir_ + "SOUND/" + c.file, c.bytes);
      name = dir_ + "SOUND\\" + c.file;
    }
    EXPECT_EQ(load_sound(4, name.c_str()), c.result);
    EXPECT_EQ(SoundChannels[4].loaded, c.result);
    if (c.result && !c.from_fallback) {
      EXPECT_EQ(SoundChannels[4].frequency, 22050);
    }
    release_sounds();
    sound_enabled = init_sound_mixer();
  }
}

// The final mix: effects sit at half level, quiet mixes pass unchanged, loud ones bend below
// full scale instead of clipping.
TEST_F(SoundTest, OutputStaysBelowFullScale) {
  Format f;
  f.rate = MIX_RATE;
  const Bytes loud = test::simple_wave(f, test::pcm16(std::vector<std::int16_t>(1024, 29491)));  // 0.9
  for (int c = 0; c < SOUND_CHANNEL_COUNT; ++c) ASSERT_EQ(load(c, loud, "loud" + std::to_string(c) + ".wav"), 1);
  std::int16_t out[2 * 64];
  struct Case {
    int voices;
    int at_least, at_most;
  } cases[] = {{1, 14744, 14746}, {2, 29000, 29500}, {3, 32000, 32766}, {16, 32000, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voices);
    for (int v = 0; v < c.voices; ++v) play_sound(v, PLAY_START);
    mix_output(out, 64);
    for (std::int16_t s : out) {
      EXPECT_GE(s, c.at_least);
      EXPECT_LE(s, c.at_most);
    }
    for (int v = 0; v < c.voices; ++v) play_sound(v, PLAY_STOP);
  }
}

}  // namespace
}  // namespace nova
