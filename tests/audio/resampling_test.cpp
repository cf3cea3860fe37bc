// The mixer's resampling seen in the spectrum of what it puts out: a sample played at another
// rate keeps its band and leaves nothing above the band it can carry.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/mixer.h"

namespace nova {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWindow = 16384;  // output frames analysed, from well inside the voice

void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v, a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Power per bin (0 .. MIX_RATE / 2) of the left side, under a Blackman-Harris window whose
// sidelobes (-92 dB) lie far below what is measured.
std::vector<double> spectrum(const std::vector<float>& stereo, int from) {
  std::vector<std::complex<double>> a(kWindow);
  for (int i = 0; i < kWindow; ++i) {
    const double x = 2 * kPi * i / (kWindow - 1);
    const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    a[static_cast<std::size_t>(i)] = w * stereo[2 * static_cast<std::size_t>(from + i)];
  }
  fft(a);
  std::vector<double> p(kWindow / 2);
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = std::norm(a[k]);
  return p;
}

double band_db(const std::vector<double>& p, double lo_hz, double hi_hz) {
  double in = 0, all = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const double hz = static_cast<double>(k) * MIX_RATE / kWindow;
    all += p[k];
    if (hz >= lo_hz && hz < hi_hz) in += p[k];
  }
  return 10 * std::log10(std::max(in, 1e-30) / all);
}

// A 22050 Hz mono sample played once at `frequency` through a mixer of its own.
std::vector<float> play(const std::vector<float>& source, int frequency) {
  static SoundSample sample;
  sample = SoundSample{source, 1, static_cast<std::uint32_t>(source.size()), 22050};
  auto mixer = std::make_unique<Mixer>();
  mixer->attach(0, &sample);
  mixer->send(MixerCommand{MixerOp::Frequency, 0, frequency, 0});
  mixer->send_transport(0, MixerOp::Play);
  std::vector<float> out(2 * static_cast<std::size_t>(kWindow + 8192), 0.0f);
  mixer->mix(out.data(), kWindow + 8192, 1.0f);
  return out;
}

std::vector<float> white_noise(int frames) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  std::uint32_t x = 0x1234567u;
  for (float& v : s) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    v = static_cast<float>(x) / 4294967296.0f - 0.5f;
  }
  return s;
}

std::vector<float> tone(int frames, double hz) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(2 * kPi * hz * i / 22050));
  return s;
}

TEST(Resampling, NothingLandsAboveTheBandTheVoiceCarries) {
  // Above the played source's Nyquist frequency (or the mix's, for a voice faster than the mix)
  // there is only what resampling made up: mirror images of the band below.
  struct Case {
    const char* name;
    std::vector<float> source;
    int frequency;
    double above_hz;  // where the made-up part would lie
  };
  const Case cases[] = {
      {"noise at 25 kHz, an explosion's rate", white_noise(60000), 25000, 12500},
      {"noise at 35 kHz", white_noise(60000), 35000, 17500},
      {"noise at 11025 Hz, slowed", white_noise(30000), 11025, 5512.5},
      {"10 kHz tone at 25 kHz: its image at 13.7 kHz", tone(60000, 10000), 25000, 12500},
      {"9 kHz tone at 66150 Hz: 27 kHz, beyond the mix", tone(90000, 9000), 66150, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> out = play(c.source, c.frequency);
    const std::vector<double> p = spectrum(out, 4096);
    if (c.above_hz > 0) {
      EXPECT_LE(band_db(p, c.above_hz, MIX_RATE), -60.0);
      std::printf("%s: %.1f dB above\n", c.name, band_db(p, c.above_hz, MIX_RATE));
    } else {
      // The whole tone lies above what the mix can carry: it must be gone, not folded back.
      double power = 0;
      for (double v : p) power += v;
      const double reference = std::norm(0.5 * 0.35875 * kWindow / 2.0);  // the tone's peak bin if it passed
      EXPECT_LE(10 * std::log10(power / reference), -60.0);
    }
  }
}

TEST(Resampling, KeepsTheBandBelowAndFollowsEachNewRate) {
  // A 2 kHz tone keeps its level at every rate a trigger sets and moves by the rate's ratio.
  for (int frequency : {11025, 22050, 25000, 35000, 50000}) {
    SCOPED_TRACE(frequency);
    const std::vector<float> out = play(tone(120000, 2000), frequency);
    const std::vector<double> p = spectrum(out, 4096);
    std::size_t peak = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
      if (p[k] > p[peak]) peak = k;
    const double hz = static_cast<double>(peak) * MIX_RATE / kWindow;
    EXPECT_NEAR(hz, 2000.0 * frequency / 22050, 2.0 * MIX_RATE / kWindow);
    double rms = 0;
    for (int i = 4096; i < 4096 + kWindow; ++i)
      rms += out[2 * static_cast<std::size_t>(i)] * out[2 * static_cast<std::size_t>(i)];
    EXPECT_NEAR(10 * std::log10(rms / kWindow / 0.125), 0.0, 0.1) << "dB against the source's level";
  }
}

}  // namespace
}  // namespace nova
