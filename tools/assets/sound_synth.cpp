// Building blocks of the effect synthesizer: a seeded noise source, oscillators, filters, envelopes.
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

namespace nova::assets {

// Half up, as every generated sound's length has been: std::lround would differ just below a half.
Samples make_samples(double seconds) {
  return Samples(static_cast<std::size_t>(seconds * SOUND_RATE + 0.5), 0.0);  // NOLINT(bugprone-incorrect-roundings)
}

double sample_time(int index) { return static_cast<double>(index) / SOUND_RATE; }

// Zero would map to itself, hence the constructor's substitute seed; from a nonzero state the
// shifts cannot reach zero.
std::uint32_t Noise::next_u32() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

double Noise::white() { return static_cast<double>(next_u32()) / 2147483647.5 - 1.0; }

double Noise::uniform(double lo, double hi) { return lo + (hi - lo) * (white() + 1.0) * 0.5; }

double Oscillator::advance(double hz) {
  const double before = phase_;
  // The step is a fraction of a cycle, 0.02 for 441 Hz. The cap of half a cycle is the highest
  // pitch the rate can carry, and a negative hz holds the phase still.
  last_step_ = std::clamp(hz / SOUND_RATE, 0.0, 0.5);
  phase_ += last_step_;
  phase_ -= std::floor(phase_);
  return before;
}

double Oscillator::sine(double hz) { return std::sin(2.0 * PI * advance(hz)); }

namespace {

// Smooths the jump of a discontinuous waveform over one sample on each side of it.
double poly_blep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    // With t 0.005 and dt 0.02 the scaled t is 0.25 and the correction -0.5625.
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillator::saw(double hz) {
  // advance() must run first, since it sets the last_step_ that the correction uses.
  const double p = advance(hz);
  return 2.0 * p - 1.0 - poly_blep(p, last_step_);
}

double Oscillator::square(double hz, double duty) {
  const double p = advance(hz);
  double v = p < duty ? 1.0 : -1.0;
  v += poly_blep(p, last_step_);
  // Shifts the phase so that the falling edge lies at 0, where poly_blep expects a jump: with duty
  // 0.25, phase 0.1 becomes 0.85.
  double q = p - duty;
  q -= std::floor(q);
  v -= poly_blep(q, last_step_);
  return v;
}

double Oscillator::triangle(double hz) {
  const double p = advance(hz);
  return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

StateVariableFilter::Out StateVariableFilter::process(double in, double cutoff_hz, double resonance) {
  // Run twice per sample: the Chamberlin form is only stable well below a sixth of its rate.
  const double fc = std::clamp(cutoff_hz, 20.0, 0.32 * SOUND_RATE);
  // The rate is doubled here to match the two passes below.
  const double f = 2.0 * std::sin(PI * fc / (2.0 * SOUND_RATE));
  const double q = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
  double high = 0.0;
  for (int pass = 0; pass < 2; ++pass) {
    low_ += f * band_;
    high = in - low_ - q * band_;
    band_ += f * high;
  }
  return {low_, band_, high};
}

double OnePole::lowpass(double in, double cutoff_hz) {
  const double a = 1.0 - std::exp(-2.0 * PI * cutoff_hz / SOUND_RATE);
  state_ += a * (in - state_);
  return state_;
}

// Shares state_ with lowpass(), so one object should serve only one of the two modes.
double OnePole::highpass(double in, double cutoff_hz) {
  const double r = std::exp(-2.0 * PI * cutoff_hz / SOUND_RATE);
  state_ = r * (state_ + in - last_in_);
  last_in_ = in;
  return state_;
}

double decay(double t, double time_constant) { return std::exp(-t / time_constant); }

double attack_decay(double t, double attack, double time_constant) {
  if (t < attack) return t / attack;
  return decay(t - attack, time_constant);
}

double ramp(double t, double t0, double t1, double v0, double v1) {
  // These two returns also keep t0 == t1 from reaching the division.
  if (t <= t0) return v0;
  if (t >= t1) return v1;
  return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
}

double sweep(double t, double duration, double from_hz, double to_hz) {
  const double k = std::clamp(t / duration, 0.0, 1.0);
  // Equal times give equal ratios: halfway from 400 to 100 Hz is 200 Hz. Both ends must be above
  // zero.
  return from_hz * std::pow(to_hz / from_hz, k);
}

double soft_clip(double x) { return std::tanh(x); }

void finish(Samples& s, double peak) {
  OnePole dc;
  for (double& v : s) v = dc.highpass(v, 18.0);
  const std::size_t fade_in = std::min<std::size_t>(s.size() / 4, SOUND_RATE / 1000);  // 1 ms
  // The tail fades to silence over its last fifth (10 to 120 ms), on a raised cosine so the
  // fade itself is not heard as a cut.
  const std::size_t fade_out =
      std::min(s.size() / 4, std::clamp<std::size_t>(s.size() / 5, SOUND_RATE / 100, SOUND_RATE * 12 / 100));
  for (std::size_t i = 0; i < fade_in; ++i) s[i] *= static_cast<double>(i) / fade_in;
  for (std::size_t i = 0; i < fade_out; ++i)
    s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(PI * static_cast<double>(i) / fade_out);
  double max_abs = 0.0;
  for (double v : s) max_abs = std::max(max_abs, std::fabs(v));
  if (max_abs <= 0.0) return;
  const double gain = std::clamp(peak, 0.0, 0.98) / max_abs;
  for (double& v : s) v *= gain;
}

std::vector<std::int16_t> to_pcm16(const Samples& s) {
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const long v = std::clamp(std::lround(s[i] * 32767.0), -32767l, 32767l);
    out[i] = static_cast<std::int16_t>(v);
  }
  return out;
}

}  // namespace nova::assets
