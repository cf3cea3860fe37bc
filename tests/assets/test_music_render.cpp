// The pieces played by FluidSynth, as the game plays them: they sound from the first second, and
// the loop runs from the end straight back into the start without a silent gap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_assets.h"
#include "music_midi.h"

#ifdef NOVA_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace nova::assets {
namespace {

namespace fs = std::filesystem;

#ifdef NOVA_HAVE_FLUIDSYNTH

constexpr int RATE = 22050;

std::string find_soundfont() {
  for (const char* p : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
    if (fs::exists(p)) return p;
  return {};
}

// Loudness (RMS of both channels) of consecutive half-second blocks.
std::vector<double> render_blocks(fluid_synth_t* synth, int blocks) {
  std::vector<double> out;
  std::vector<float> left(RATE / 2), right(RATE / 2);
  for (int b = 0; b < blocks; ++b) {
    fluid_synth_write_float(synth, RATE / 2, left.data(), 0, 1, right.data(), 0, 1);
    double sum = 0.0;
    for (int i = 0; i < RATE / 2; ++i) sum += left[i] * left[i] + right[i] * right[i];
    out.push_back(std::sqrt(sum / RATE));
  }
  return out;
}

class Synth {
 public:
  explicit Synth(const std::string& font) {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
      fluid_set_log_function(level, nullptr, nullptr);  // keep the test output clean
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", RATE);
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    synth_ = new_fluid_synth(settings_);
    loaded_ = fluid_synth_sfload(synth_, font.c_str(), 1) != FLUID_FAILED;
  }
  ~Synth() {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }
  bool loaded() const { return loaded_; }
  fluid_synth_t* synth() { return synth_; }

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  bool loaded_ = false;
};

TEST(MusicRender, EveryPieceSoundsAndLoopsWithoutAGap) {
  const std::string font = find_soundfont();
  if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  const fs::path dir = fs::temp_directory_path() / ("nova_render_" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(write_music(dir.string()));
  Synth synth(font);
  ASSERT_TRUE(synth.loaded()) << font;

  for (const char* file : {"title.mid", "sht.mid", "boss.mid"}) {
    SCOPED_TRACE(file);
    const std::string path = (dir / "SOUND" / file).string();

    fluid_player_t* player = new_fluid_player(synth.synth());
    ASSERT_EQ(fluid_player_add(player, path.c_str()), FLUID_OK);
    fluid_player_play(player);
    const auto start = render_blocks(synth.synth(), 8);
    EXPECT_EQ(fluid_player_get_status(player), FLUID_PLAYER_PLAYING) << "stopped within four seconds";
    for (double level : start) EXPECT_GT(level, 0.002) << "silent at the start";

    // Two seconds before the end, looping as the game does, on into the next pass.
    fluid_player_set_loop(player, -1);
    const int total = fluid_player_get_total_ticks(player);
    ASSERT_GT(total, 0);
    const int bpm = fluid_player_get_bpm(player);
    ASSERT_GT(bpm, 0);
    const int two_seconds = 2 * bpm * MIDI_PPQ / 60;
    ASSERT_EQ(fluid_player_seek(player, total - two_seconds), FLUID_OK);
    const auto seam = render_blocks(synth.synth(), 8);
    EXPECT_EQ(fluid_player_get_status(player), FLUID_PLAYER_PLAYING) << "did not loop";
    for (double level : seam) EXPECT_GT(level, 0.002) << "a gap at the loop";

    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth.synth());
  }
  fs::remove_all(dir);
}

// Per bar: the loudness in dB and the most synthesizer voices sounding at once, played through
// the game's own soundfont with no voice cap, as many bars as the piece has.
struct BarFigures {
  std::vector<double> level_db;
  std::vector<int> voices;
};

BarFigures render_bars(const std::string& font, const std::string& path) {
  constexpr int SLOW_RATE = 11025;  // voices live as long at any rate; half the work
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", SLOW_RATE);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings, "synth.polyphony", 1024);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_settings_setint(settings, "player.reset-synth", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  BarFigures out;
  if (fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED) {
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, path.c_str());
    fluid_player_play(player);
    std::vector<float> left(64), right(64);
    fluid_synth_write_float(synth, 64, left.data(), 0, 1, right.data(), 0, 1);  // lets the player read the file
    const int bar_frames = static_cast<int>(4 * 60.0 / fluid_player_get_bpm(player) * SLOW_RATE);
    const int bars = fluid_player_get_total_ticks(player) / MIDI_BAR;
    for (int b = 0; b < bars; ++b) {
      double sum = 0;
      int most = 0;
      for (int done = 0; done < bar_frames; done += 64) {
        const int n = std::min(64, bar_frames - done);
        fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < n; ++i) sum += left[i] * left[i] + right[i] * right[i];
        most = std::max(most, fluid_synth_get_active_voice_count(synth));
      }
      out.level_db.push_back(10 * std::log10(sum / (2.0 * bar_frames) + 1e-12));
      out.voices.push_back(most);
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return out;
}

TEST(MusicRender, FitTheGamesVoiceCapAndKeepTheirLevel) {
  // The game's synthesizer plays the default General MIDI soundfont with 48 voices; beyond that it
  // drops notes. Each piece starts in its groove (the game restarts it from the first tick), and
  // no passage falls more than about 8 dB under the piece's body, where gunfire would bury it.
  const std::string font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  if (!fs::exists(font)) GTEST_SKIP() << "the default soundfont is not installed";
  const fs::path dir = fs::temp_directory_path() / ("nova_voices_" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(write_music(dir.string()));
  for (const char* file : {"title.mid", "sht.mid", "boss.mid"}) {
    SCOPED_TRACE(file);
    const BarFigures f = render_bars(font, (dir / "SOUND" / file).string());
    ASSERT_GE(f.voices.size(), 16u);
    const auto most = std::max_element(f.voices.begin(), f.voices.end());
    EXPECT_LE(*most, 48) << "voices in bar " << (most - f.voices.begin());
    if (std::string(file) == "title.mid") continue;  // the title's calm opening is meant
    std::vector<double> sorted = f.level_db;
    std::sort(sorted.begin(), sorted.end());
    const double body = sorted[sorted.size() / 2];
    for (std::size_t b = 0; b + 4 <= f.level_db.size(); ++b) {
      double sum = 0;  // four bars together, as a listener hears a passage
      for (std::size_t k = b; k < b + 4; ++k) sum += std::pow(10.0, f.level_db[k] / 10);
      EXPECT_GE(10 * std::log10(sum / 4), body - 8) << "bars " << b << " to " << b + 3;
    }
    EXPECT_GE(f.level_db[0], body - 4) << "the first bar is not yet in the groove";
  }
  fs::remove_all(dir);
}

#else

TEST(MusicRender, EveryPieceSoundsAndLoopsWithoutAGap) { GTEST_SKIP() << "built without FluidSynth"; }

#endif

}  // namespace
}  // namespace nova::assets
