// The music commands over a recording synthesizer, and the FluidSynth one rendering real pieces.
#include "audio/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/music_synth.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "wave_bytes.h"

namespace nova {
namespace {

// Writes down every sequencer command it gets; a piece plays until the test ends it.
class RecordingSynth final : public MusicSynth {
 public:
  void open(const std::string& path) override { log.push_back("open " + path); }
  void seek_start() override { log.push_back("seek"); }
  void play() override {
    log.push_back("play");
    is_playing = true;
  }
  void stop() override {
    log.push_back("stop");
    is_playing = false;
  }
  void close() override { log.push_back("close"); }
  bool playing() const override { return is_playing; }
  void render(float* out, int frames) override {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  }

  std::vector<std::string> log;
  bool is_playing = false;
};

TEST(MusicCommands, FollowTheSequencerRules) {
  enum Step { PLAY_TITLE, PLAY_STAGE, PLAY_BOSS, STOP, NOTIFY, PIECE_STOPS_AT_ITS_END };
  const std::vector<std::string> start_title = {"open SOUND/title.mid", "seek", "play"};
  auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> commands;
    int open_after;
  } cases[] = {
      {"play", {PLAY_TITLE}, start_title, 1},
      {"switching closes the open piece first",
       {PLAY_TITLE, PLAY_STAGE},
       then(start_title, {"stop", "close", "open SOUND/sht.mid", "seek", "play"}),
       1},
      {"the boss piece's own spelling", {PLAY_BOSS}, {"open Sound/boss.mid", "seek", "play"}, 1},
      {"stop twice sends the commands once", {PLAY_TITLE, STOP, STOP}, then(start_title, {"stop", "close"}), 0},
      {"stop with nothing open sends nothing", {STOP}, {}, 0},
      {"the notice finds the piece already looping", {PLAY_TITLE, NOTIFY}, start_title, 1},
      {"the notice restarts a piece that stopped at its end",
       {PLAY_TITLE, PIECE_STOPS_AT_ITS_END, NOTIFY},
       then(start_title, {"seek", "play"}),
       1},
      {"a stopped piece never restarts", {PLAY_TITLE, STOP, NOTIFY}, then(start_title, {"stop", "close"}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSynth synth;
    set_music_synth(&synth);
    music_open = 0;
    for (Step s : c.steps) {
      switch (s) {
        case PLAY_TITLE:
          play_music("SOUND\\title.mid");
          break;
        case PLAY_STAGE:
          play_music("SOUND\\sht.mid");
          break;
        case PLAY_BOSS:
          play_music("Sound\\boss.mid");
          break;
        case STOP:
          stop_music();
          break;
        case NOTIFY:
          on_music_notify();
          break;
        case PIECE_STOPS_AT_ITS_END:
          synth.is_playing = false;
          break;
      }
    }
    EXPECT_EQ(synth.log, c.commands);
    EXPECT_EQ(music_open, c.open_after);
    set_music_synth(nullptr);
    music_open = 0;
  }
}

TEST(MusicCommands, EndOfPieceReachesTheMainLoop) {
  music_piece_ended();  // no backend yet: nowhere to go, nothing happens
  platform::set_backend(platform::make_headless_backend({}));
  music_piece_ended();
  platform::Event e;
  ASSERT_TRUE(platform::backend().poll_event(e));
  EXPECT_EQ(e.type, platform::Event::MusicDone);
  EXPECT_FALSE(platform::backend().poll_event(e));
  platform::set_backend(nullptr);
}

// A piece whose samples sit on an offset: a 200 Hz tone around +0.05 until it is stopped.
class OffsetSynth final : public MusicSynth {
 public:
  void open(const std::string&) override {}
  void seek_start() override {}
  void play() override {}
  void stop() override {}
  void close() override {}
  bool playing() const override { return sounding; }
  void render(float* out, int frames) override {
    for (int i = 0; i < frames; ++i, ++t) {
      const float v = sounding ? 0.05f + 0.1f * std::sin(2 * 3.14159265f * 200 * t / MIX_RATE) : 0.0f;
      out[2 * i] = out[2 * i + 1] = v;
    }
  }
  bool sounding = true;
  long t = 0;
};

TEST(MusicMix, TakesOffTheOffsetAndStopsClean) {
  OffsetSynth synth;
  set_music_synth(&synth);
  std::vector<std::int16_t> out(2 * MIX_RATE);
  mix_output(out.data(), MIX_RATE);  // one second: the highpass has settled
  mix_output(out.data(), MIX_RATE);
  double mean = 0, square = 0;
  for (std::int16_t v : out) mean += v / 32767.0, square += (v / 32767.0) * (v / 32767.0);
  mean /= static_cast<double>(out.size());
  EXPECT_NEAR(mean, 0.0, 0.0005) << "the offset of the samples reaches the mix";
  // The tone itself passes at the music's gain.
  EXPECT_NEAR(std::sqrt(square / static_cast<double>(out.size())), 0.1 / std::sqrt(2.0) * MUSIC_GAIN, 0.005);
  synth.sounding = false;
  mix_output(out.data(), 64);
  for (std::int16_t v : std::vector<std::int16_t>(out.begin(), out.begin() + 128)) EXPECT_EQ(v, 0);
  set_music_synth(nullptr);
}

// --- FluidSynth ---

using Bytes = std::vector<unsigned char>;

// A format-0 file at 120 beats a minute: a note on middle C from tick 0 to 400, the end of the
// track at tick 480 (half a second); `end_tick` 0 makes a piece of no length at all.
Bytes small_midi(bool with_note) {
  Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x00};
  if (with_note) {
    const Bytes note = {0x00, 0x90, 0x3C, 0x64, 0x83, 0x10, 0x80, 0x3C, 0x00, 0x50, 0xFF, 0x2F, 0x00};
    track.insert(track.end(), note.begin(), note.end());
  } else {
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  }
  Bytes b = {'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
             1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(track.size())};
  for (unsigned char c : track) b.push_back(c);
  return b;
}

bool soundfont_available() {
  if (const char* env = std::getenv("NOVA_SOUNDFONT"); env && *env && std::filesystem::exists(env)) return true;
  for (const char* f : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                        "/usr/share/sounds/sf2/default-GM.sf2"})
    if (std::filesystem::exists(f)) return true;
  return false;
}

class FluidMusicTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sound_enabled = init_sound_mixer();
    platform::set_backend(platform::make_headless_backend({}));
  }
  static void TearDownTestSuite() {
    stop_music();
    release_sounds();
    sound_enabled = 0;
    platform::set_backend(nullptr);
  }
  void SetUp() override {
    if (!music_synth_built_in()) GTEST_SKIP() << "built without FluidSynth";
    if (!soundfont_available()) GTEST_SKIP() << "no soundfont installed";
    set_music_synth(nullptr);
    dir_ = test::temp_path("music/");
    std::filesystem::create_directories(dir_);
    drain_events();
  }
  void TearDown() override {
    stop();
    std::filesystem::remove_all(dir_);
  }

  // The commands, once the music thread has carried them out.
  static void play(const std::string& path) {
    play_music(path.c_str());
    finish_music_commands();
  }
  static void stop() {
    stop_music();
    finish_music_commands();
  }

  std::string write(const std::string& name, const Bytes& b) {
    std::ofstream(dir_ + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return dir_ + name;
  }
  static int drain_events() {
    int done = 0;
    platform::Event e;
    while (platform::backend().poll_event(e)) done += e.type == platform::Event::MusicDone;
    return done;
  }
  // Loudness of the next `frames` frames of the whole mix.
  static double rms(int frames) {
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames));
    mix_output(out.data(), frames);
    double sum = 0;
    for (std::int16_t s : out) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(out.size()));
  }

  std::string dir_;
};

// Every pass of a looping piece sounds from its first note on (no gap after the end), and each
// end reaches the main loop as one notice, in the 10 ms step where the piece wrapped.
TEST_F(FluidMusicTest, LoopsWithoutAGapAndNotifiesEachEnd) {
  play(write("half_second.mid", small_midi(true)));
  ASSERT_EQ(music_open, 1);
  ASSERT_TRUE(music_synth().playing());
  std::vector<int> notice_steps;
  std::vector<double> loudness;
  for (int step = 0; step < 220; ++step) {  // 2.2 s in steps of 10 ms
    loudness.push_back(rms(441));
    if (drain_events()) notice_steps.push_back(step);
  }
  ASSERT_EQ(notice_steps.size(), 4u);
  for (int pass = 1; pass <= 4; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_NEAR(notice_steps[static_cast<std::size_t>(pass - 1)], 50 * pass - 1, 2);
    // The note of the next pass is heard in the first 50 ms after the wrap.
    const std::size_t wrap = static_cast<std::size_t>(50 * pass);
    if (wrap + 5 <= loudness.size()) {
      double after = 0;
      for (std::size_t s = wrap; s < wrap + 5; ++s) after = std::max(after, loudness[s]);
      EXPECT_GT(after, 300.0);
    }
  }
  EXPECT_TRUE(music_synth().playing());

  stop();
  EXPECT_EQ(rms(4410), 0.0);
  on_music_notify();  // a late notice after the stop restarts nothing
  finish_music_commands();
  EXPECT_EQ(rms(4410), 0.0);
  EXPECT_EQ(drain_events(), 0);
}

// What FluidSynth cannot play is silence with one line on standard error, and the game goes on:
// the next piece plays.
TEST_F(FluidMusicTest, RefusedPiecesAreSilentWithOneLine) {
  Bytes garbage = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'J', 'U', 'N', 'K', 1, 2, 3};
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"damaged tracks", write("damaged.mid", garbage)},
      {"not a MIDI file",
       write("text.mid", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'})},
      {"a piece of no length", write("empty.mid", small_midi(false))},
      {"missing file", dir_ + "missing.mid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    play(c.path);
    const double loud = rms(4410);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.path), std::string::npos) << err;
    EXPECT_EQ(loud, 0.0);
    EXPECT_EQ(music_open, 1);  // as with a sequencer that failed to open: stop still closes it
    stop();
    EXPECT_EQ(music_open, 0);
  }
  play(write("good.mid", small_midi(true)));
  EXPECT_GT(rms(4410), 300.0);
}

// At start-up the commands wait while the first frame is made, then take effect in order.
TEST_F(FluidMusicTest, DeferredCommandsTakeEffectOnceAllowed) {
  defer_music_loading();
  play_music(write("first.mid", small_midi(true)).c_str());
  play_music(write("second.mid", small_midi(true)).c_str());
  EXPECT_EQ(music_open, 1);
  EXPECT_FALSE(music_synth().playing());
  EXPECT_EQ(rms(4410), 0.0);
  allow_music_loading();
  finish_music_commands();
  EXPECT_TRUE(music_synth().playing());
  EXPECT_GT(rms(4410), 300.0);
  defer_music_loading();
  stop_music();
  EXPECT_TRUE(music_synth().playing());  // held back too
  allow_music_loading();
  finish_music_commands();
  EXPECT_FALSE(music_synth().playing());
  EXPECT_EQ(rms(4410), 0.0);
}

TEST_F(FluidMusicTest, GeneratedPiecesPlay) {
  for (const char* piece : {"/SOUND/title.mid", "/SOUND/sht.mid", "/SOUND/boss.mid"}) {
    SCOPED_TRACE(piece);
    const std::string path = std::string(NOVA_DATA_DIR) + piece;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no generated data folder";
    play(path);
    double loudest = 0;
    for (int s = 0; s < 30; ++s) loudest = std::max(loudest, rms(4410));
    EXPECT_GT(loudest, 300.0);
  }
}

}  // namespace
}  // namespace nova
