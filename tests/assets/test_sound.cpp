// The nine effect files: canonical PCM WAV, each normalised, click-free and shaped like what it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "audio_assets.h"
#include "sound_effects.h"
#include "sound_wav.h"

namespace nova::assets {
namespace {

namespace fs = std::filesystem;

// Any folder left under this name is deleted, but none is created, which is why the blocked test
// can put a plain file at the same path.
fs::path fresh_dir(const std::string& tag) {
  const fs::path p = fs::temp_directory_path() / ("nova_sound_" + tag + "_" + std::to_string(getpid()));
  fs::remove_all(p);
  return p;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// The sample data of a canonical 44-byte-header WAV, after checking every header field.
std::vector<std::int16_t> canonical_samples(const std::string& b, const std::string& name) {
  std::vector<std::int16_t> out;
  EXPECT_GE(b.size(), 44u) << name;
  // The expectation above records a failure without stopping, so this return is what keeps the
  // header reads below inside the string.
  if (b.size() < 44) return out;
  EXPECT_EQ(b.substr(0, 4), "RIFF") << name;
  // The RIFF size leaves out its own eight bytes of tag and length.
  EXPECT_EQ(u32(b, 4), b.size() - 8) << name;
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ") << name;
  EXPECT_EQ(u32(b, 16), 16u) << name;
  EXPECT_EQ(u16(b, 20), 1) << name << " PCM";
  EXPECT_EQ(u16(b, 22), 1) << name << " mono";
  EXPECT_EQ(u32(b, 24), 22050u) << name;
  // Bytes per second: 22050 samples of two bytes each.
  EXPECT_EQ(u32(b, 28), 44100u) << name;
  EXPECT_EQ(u16(b, 32), 2) << name;
  EXPECT_EQ(u16(b, 34), 16) << name;
  EXPECT_EQ(b.substr(36, 4), "data") << name;
  EXPECT_EQ(u32(b, 40), b.size() - 44) << name;
  // The cast back to a signed type restores negative samples: FF FF is read as 65535 and becomes
  // -1.
  for (std::size_t i = 44; i + 1 < b.size(); i += 2) out.push_back(static_cast<std::int16_t>(u16(b, i)));
  return out;
}

// The result is relative to full scale, so a steady 16384 gives 0.5. An empty range gives 0,
// because the divisor is never less than 1.
double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(to - from, 1))) / 32768.0;
}

class SoundFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fresh_dir("files"));
    written_ = write_sounds(dir_->string());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  // Every load also repeats the header checks, so any test that uses a file fails if its format is
  // off.
  static std::vector<std::int16_t> load(const std::string& name) {
    return canonical_samples(slurp(*dir_ / "SOUND" / name), name);
  }
  static fs::path* dir_;
  static bool written_;
};
fs::path* SoundFiles::dir_ = nullptr;
bool SoundFiles::written_ = false;

TEST_F(SoundFiles, NineEffectsUnderTheGamesNamesInChannelOrder) {
  ASSERT_TRUE(written_);
  const char* expected[] = {"shot.wav", "damege.wav", "baku.wav", "bakub.wav", "panch.wav",
                            "bomb.wav", "blood.wav",  "boss.wav", "hand.wav"};
  ASSERT_EQ(SOUND_EFFECTS.size(), std::size(expected));
  // Position matters as well as the name: the table's order is compared entry by entry with the
  // list above.
  for (std::size_t i = 0; i < SOUND_EFFECTS.size(); ++i) {
    EXPECT_STREQ(SOUND_EFFECTS[i].file_name, expected[i]);
    EXPECT_TRUE(fs::is_regular_file(*dir_ / "SOUND" / expected[i])) << expected[i];
  }
  // Counting the files catches an extra one that the loop over expected names would miss.
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(*dir_ / "SOUND")) files += e.is_regular_file();
  EXPECT_EQ(files, 9u);
}

// How the loudness runs over the length: a hit is loudest at once and dies away; a sustained
// sound (the rising bomb, the roar, the passing arm) carries on through its middle; eating is a
// sequence of separate bites. Lengths are at the files' own 22050 Hz.
enum class Shape { HIT, SUSTAINED, SEQUENCE };

struct Expected {
  const char* name;
  double min_seconds, max_seconds;
  Shape shape;
};

const Expected EXPECTED[] = {
    {"shot.wav", 0.06, 0.086, Shape::HIT},  // rewound every 93.75 ms while fire is held: over by 85 ms
    {"damege.wav", 0.2, 0.6, Shape::HIT},     {"baku.wav", 0.3, 0.6, Shape::HIT},
    {"bakub.wav", 0.6, 1.5, Shape::HIT},      {"panch.wav", 0.1, 0.3, Shape::HIT},
    {"bomb.wav", 0.8, 2.0, Shape::SUSTAINED}, {"blood.wav", 0.25, 0.7, Shape::SEQUENCE},
    {"boss.wav", 1.2, 3.0, Shape::SUSTAINED}, {"hand.wav", 0.4, 1.0, Shape::SUSTAINED},
};

TEST_F(SoundFiles, EachIsNormalisedClickFreeAndShapedLikeItsEvent) {
  ASSERT_TRUE(written_);
  for (const Expected& e : EXPECTED) {
    SCOPED_TRACE(e.name);
    const auto s = load(e.name);
    // At least 100 samples give every tenth ten or more, and make front and back valid.
    ASSERT_GE(s.size(), 100u);
    const double seconds = static_cast<double>(s.size()) / 22050.0;
    EXPECT_GE(seconds, e.min_seconds);
    EXPECT_LE(seconds, e.max_seconds);

    int peak = 0;
    // Widening to int first matters for -32768, whose magnitude does not fit in 16 bits.
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GE(peak, 32767 / 2) << "too quiet";
    EXPECT_LT(peak, 32700) << "at full scale: clipped";

    // A restart or the end of the sample must not click.
    EXPECT_LE(std::abs(s.front()), 64);
    EXPECT_LE(std::abs(s.back()), 64);

    // Loudness of each tenth of the length, relative to the loudest tenth.
    const std::size_t tenth = s.size() / 10;
    double level[10], top = 0.0;
    // The inner assignment fills the level table while the outer one tracks its maximum.
    for (std::size_t k = 0; k < 10; ++k) top = std::max(top, level[k] = rms(s, k * tenth, (k + 1) * tenth));
    for (double& l : level) l /= top;
    EXPECT_LT(level[9], 0.5) << "does not die away";
    switch (e.shape) {
      case Shape::HIT:
        // Exact comparison is sound here: if the first tenth is the loudest, it was divided by
        // itself and is exactly 1.
        EXPECT_EQ(level[0], 1.0) << "a hit is loudest at its start";
        break;
      case Shape::SUSTAINED:
        // Tenths 4 and 5 cover the stretch from 40 to 60 percent of the length.
        EXPECT_GE(std::min(level[4], level[5]), 0.5) << "fades before its middle";
        break;
      case Shape::SEQUENCE: {
        int gaps = 0;  // a quiet tenth between two louder ones
        // The first and last tenths are left out since each lacks a neighbour. Levels of 0.9, 0.1
        // and 0.5 count as one gap, because 0.1 is under 0.25 and both neighbours exceed 0.2.
        for (std::size_t k = 1; k + 1 < 10; ++k)
          gaps += level[k] < 0.25 && level[k - 1] > 2 * level[k] && level[k + 1] > 2 * level[k];
        EXPECT_GE(gaps, 1) << "the bites run together";
        break;
      }
    }
  }
}

// The floor turns complete silence into -180 dB instead of minus infinity.
double decibels(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

TEST_F(SoundFiles, EveryTailFadesToSilenceWithoutACut) {
  ASSERT_TRUE(written_);
  // Integer division gives 22 samples per millisecond, so the 20 ms tail is 440 samples.
  const std::size_t ms = 22050 / 1000;
  for (const Expected& e : EXPECTED) {
    SCOPED_TRACE(e.name);
    const auto s = load(e.name);
    ASSERT_GE(s.size(), 40 * ms);
    // The last 20 ms are silence, reached smoothly: no sample jumps there as a cut would.
    EXPECT_LE(decibels(rms(s, s.size() - 20 * ms, s.size())), -54.0);
    int step = 0;
    // The first step compares with the sample just before the tail, so a cut exactly at its edge
    // is seen too.
    for (std::size_t i = s.size() - 20 * ms; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(step, 330) << "largest step between neighbouring samples of the tail";  // -40 dBFS
  }
}

TEST_F(SoundFiles, ExplosionCrackleThinsOutInsteadOfSwitching) {
  ASSERT_TRUE(written_);
  // This comes to 66 samples.
  const std::size_t block = 3 * 22050 / 1000;
  for (const char* name : {"baku.wav", "bakub.wav"}) {
    SCOPED_TRACE(name);
    const auto s = load(name);
    // The crackle's band: everything above about 1.5 kHz.
    std::vector<double> high(s.size());
    // Feedback factor of a one-pole high-pass filter, about 0.65 for 1500 Hz at this sample rate.
    const double r = std::exp(-2 * 3.14159265358979 * 1500.0 / 22050);
    double state = 0, last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Only the change from the last sample is fed in, so a steady level decays to nothing while
      // fast movement passes through.
      state = r * (state + s[i] - last);
      last = s[i];
      high[i] = state / 32768.0;
    }
    // The starting value never enters a comparison, because the blocks in the first 15 percent are
    // skipped.
    double previous = -300, worst = 0;
    for (std::size_t b = 0; b + block <= s.size(); b += block) {
      double sum = 0;
      for (std::size_t i = b; i < b + block; ++i) sum += high[i] * high[i];
      const double level = decibels(std::sqrt(sum / block));
      // After the blast itself, a block that can be heard never leaps above the one before.
      if (b > s.size() * 15 / 100 && level > -36) worst = std::max(worst, level - previous);
      // Quiet blocks update this as well, so a crackle that jumps out of near silence is measured
      // against that silence.
      previous = level;
    }
    EXPECT_LE(worst, 10.0) << "dB between neighbouring 3 ms blocks";
  }
}

// A radix-2 FFT in place (size a power of two); inverse when `inverse`, unscaled.
void fft(std::vector<std::complex<double>>& a, bool inverse) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, (inverse ? 2 : -2) * 3.14159265358979323846 / len);
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v, a[i + k + len / 2] = u - v;
      }
    }
  }
}

// The standard A-weighting curve as a gain (1 at 1 kHz).
double a_weight(double f) {
  const double f2 = f * f;
  const double ra =
      12194.0 * 12194.0 * f2 * f2 /
      ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
  return ra * 1.2589;  // +2.0 dB
}

// How loud an effect sounds: the A-weighted RMS of its loudest 100 ms, in dB of full scale.
double loudest_100ms_dba(const std::vector<std::int16_t>& s) {
  std::size_t n = 1;
  while (n < s.size() * 2) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (std::size_t i = 0; i < s.size(); ++i) a[i] = s[i] / 32768.0;
  fft(a, false);
  for (std::size_t k = 0; k < n; ++k) a[k] *= a_weight(22050.0 * std::min(k, n - k) / n) / n;
  fft(a, true);
  const std::size_t window = 22050 / 10;
  double sum = 0, best = 0;
  for (std::size_t i = 0; i < s.size() + window; ++i) {
    sum += std::norm(a[i]);
    if (i >= window) sum -= std::norm(a[i - window]);
    best = std::max(best, sum);
  }
  return decibels(std::sqrt(best / window));
}

TEST_F(SoundFiles, LoudnessOrderOfTheEffects) {
  // The volley plays thousands of times a stage and sits under everything that matters more:
  // the punch lands above it, the ship's own hit well above it, the big blast above the small one.
  ASSERT_TRUE(written_);
  std::map<std::string, double> dba;
  for (const Expected& e : EXPECTED) dba[e.name] = loudest_100ms_dba(load(e.name));
  for (const auto& [name, level] : dba) std::printf("%-12s %6.1f dBFS(A), loudest 100 ms\n", name.c_str(), level);
  struct Order {
    const char *louder, *softer;
    double by_db;
  };
  const Order orders[] = {
      {"panch.wav", "shot.wav", 6.0},
      {"damege.wav", "shot.wav", 6.0},
      {"bakub.wav", "baku.wav", 1.0},
  };
  for (const Order& o : orders)
    EXPECT_GE(dba[o.louder] - dba[o.softer], o.by_db) << o.louder << " against " << o.softer;
}

TEST_F(SoundFiles, ExplosionsDecayAndDarkenGradually) {
  // The blast fades by an envelope and its highs close by a sweeping lowpass: over 50 ms blocks
  // after the first tenth, the level never climbs by more than 3 dB, and the share of the power
  // above 2 kHz never jumps up by more than 3 dB either, nor does it fall off a cliff (> 6 dB).
  ASSERT_TRUE(written_);
  const std::size_t block = 22050 / 20;
  for (const char* name : {"baku.wav", "bakub.wav"}) {
    SCOPED_TRACE(name);
    const auto s = load(name);
    std::vector<double> high(s.size());
    const double r = std::exp(-2 * 3.14159265358979 * 2000.0 / 22050);
    double state = 0, last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      state = r * (state + s[i] - last);
      last = s[i];
      high[i] = state;
    }
    double prev_level = 0, prev_share = 0;
    bool first = true;
    for (std::size_t b = s.size() / 10; b + block <= s.size(); b += block) {
      double all = 0, hi = 0;
      for (std::size_t i = b; i < b + block; ++i) all += double(s[i]) * s[i], hi += high[i] * high[i];
      const double level = 10 * std::log10(all / block / (32768.0 * 32768.0) + 1e-12);
      const double share = 10 * std::log10(hi / std::max(all, 1e-9) + 1e-12);
      if (level < -50) break;  // the tail's last whisper
      if (!first) {
        EXPECT_LE(level - prev_level, 3.0) << "at " << b * 1000 / 22050 << " ms";
        EXPECT_LE(share - prev_share, 3.0) << "at " << b * 1000 / 22050 << " ms";
        EXPECT_GE(share - prev_share, -6.0) << "at " << b * 1000 / 22050 << " ms";
      }
      first = false;
      prev_level = level, prev_share = share;
    }
  }
}

TEST_F(SoundFiles, ExplosionStaysShortAtTheGamesPlaybackRates) {
  ASSERT_TRUE(written_);
  const auto s = load("baku.wav");
  // The explosion channel plays at 25000 Hz and more and restarts with every kill.
  EXPECT_LT(static_cast<double>(s.size()) / 25000.0, 0.6);
}

TEST_F(SoundFiles, ShotPitchFalls) {
  ASSERT_TRUE(written_);
  const auto s = load("shot.wav");
  auto crossings = [&](std::size_t from, std::size_t to) {
    int n = 0;
    // A higher pitch changes sign more often, so the count stands in for frequency without a
    // spectrum. Zero counts as positive.
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  // The windows are 441 samples long: the first 20 ms are set against the stretch from 60 to 80
  // ms.
  const std::size_t ms20 = 22050 / 50;
  EXPECT_GT(crossings(0, ms20), 2 * crossings(3 * ms20, 4 * ms20));
}

TEST(SoundWriter, TwoRunsGiveIdenticalBytes) {
  const fs::path a = fresh_dir("det_a"), b = fresh_dir("det_b");
  ASSERT_TRUE(write_sounds(a.string()));
  ASSERT_TRUE(write_sounds(b.string()));
  for (const SoundEffect& e : SOUND_EFFECTS) {
    const std::string first = slurp(a / "SOUND" / e.file_name);
    EXPECT_FALSE(first.empty()) << e.file_name;
    EXPECT_EQ(first, slurp(b / "SOUND" / e.file_name)) << e.file_name;
  }
  EXPECT_EQ(fallback_source_text(), fallback_source_text());
  fs::remove_all(a);
  fs::remove_all(b);
}

TEST(SoundWriter, FallbackSourceIsRewrittenOnlyWhenItChanges) {
  const fs::path dir = fresh_dir("fallback");
  // The generated folder does not exist yet, so the writer has to create it along with the file.
  const fs::path file = dir / "generated" / "fallback_sounds.cpp";
  ASSERT_TRUE(write_fallback_source(file.string()));
  EXPECT_EQ(slurp(file), fallback_source_text());

  // Setting the time back an hour makes a rewrite visible even where the file system's clock is
  // coarse.
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(file, old_time);
  ASSERT_TRUE(write_fallback_source(file.string()));
  EXPECT_EQ(fs::last_write_time(file), old_time) << "an unchanged source was touched";

  // The appended line makes the content differ, so this time the writer has to restore it.
  std::ofstream(file, std::ios::app) << "// damaged\n";
  ASSERT_TRUE(write_fallback_source(file.string()));
  EXPECT_EQ(slurp(file), fallback_source_text());
  fs::remove_all(dir);
}

TEST(SoundWriter, ReportsAFolderItCannotCreate) {
  const fs::path blocker = fresh_dir("blocked");
  std::ofstream(blocker) << "a file where the folder should go";
  EXPECT_FALSE(write_sounds(blocker.string()));
  // The path leads through a plain file as if it were a folder, so neither the folder nor the
  // source can be created.
  EXPECT_FALSE(write_fallback_source((blocker / "fallback.cpp").string()));
  fs::remove_all(blocker);
}

TEST(SoundWriter, WavImageOfNoSamplesIsAValidEmptyFile) {
  const std::string image = wav_image({});
  // Only the header is left, and its size fields must still agree: 36 for RIFF and 0 for the data.
  EXPECT_EQ(image.size(), 44u);
  EXPECT_TRUE(canonical_samples(image, "empty").empty());
}

}  // namespace
}  // namespace nova::assets
