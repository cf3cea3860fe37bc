// Building blocks of the effect synthesizer: a seeded noise source, oscillators, filters, envelopes.
#pragma once
#include <cstdint>
#include <vector>

namespace nova::assets {

constexpr int SOUND_RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// A mono buffer of float samples at SOUND_RATE, nominally within -1..1 before normalising.
using Samples = std::vector<double>;

Samples make_samples(double seconds);
double sample_time(int index);  // seconds from the start of the buffer

// xorshift32 with a fixed seed per effect, so every build renders the same bytes.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t next_u32();
  double white();  // uniform in -1..1
  double uniform(double lo, double hi);

 private:
  std::uint32_t state_;
};

// Phase accumulator; frequency may change every sample for sweeps and vibrato.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  double sine(double hz);
  double saw(double hz);  // band-limited with a polyBLEP correction
  double square(double hz, double duty = 0.5);
  double triangle(double hz);

 private:
  double advance(double hz);  // returns the phase before the step, 0..1
  double phase_;
  double last_step_ = 0.0;
};

// Chamberlin state-variable filter: one call gives low-, band- and high-pass outputs.
class StateVariableFilter {
 public:
  struct Out {
    double low, band, high;
  };
  Out process(double in, double cutoff_hz, double resonance);  // resonance 0 (none) .. ~0.95

 private:
  double low_ = 0.0, band_ = 0.0;
};

// One-pole smoothing lowpass and the DC-blocking highpass used on every finished effect.
class OnePole {
 public:
  double lowpass(double in, double cutoff_hz);
  double highpass(double in, double cutoff_hz);

 private:
  double state_ = 0.0;
  double last_in_ = 0.0;
};

// Envelope shapes, t in seconds.
double decay(double t, double time_constant);  // exp(-t / tc)
double attack_decay(double t, double attack, double time_constant);
double ramp(double t, double t0, double t1, double v0, double v1);      // linear, held outside
double sweep(double t, double duration, double from_hz, double to_hz);  // exponential glide
double soft_clip(double x);

// Removes DC, fades in over the first millisecond and out over the last fifth (no clicks when a
// channel restarts, no cut at its end), and scales the peak to `peak` (0..1) of full scale.
void finish(Samples& s, double peak);

// Rounds to 16-bit PCM; finish() keeps the peak below full scale so nothing is clipped.
std::vector<std::int16_t> to_pcm16(const Samples& s);

}  // namespace nova::assets
