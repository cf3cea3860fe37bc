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

#else

TEST(MusicRender, EveryPieceSoundsAndLoopsWithoutAGap) { GTEST_SKIP() << "built without FluidSynth"; }

#endif

}  // namespace
}  // namespace nova::assets
