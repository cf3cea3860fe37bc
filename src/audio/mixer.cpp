// The effect voices, their command queue, and the final mix of the audio callback.
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/music_synth.h"

namespace nova {

namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 32;  // one frame in 32.32 fixed point

std::uint64_t rate_step(int frequency) { return (static_cast<std::uint64_t>(frequency) << 32) / MIX_RATE; }

// Hundredths of a decibel to an amplitude factor: 0 gives 1, -600 about 0.5 and -2000 gives 0.1.
float from_db100(int hundredths) { return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f); }

}  // namespace

// Every check comes before the first write to out, so a refused wave leaves the caller's sample as
// it was. Accepted data becomes interleaved floats from -1 to just below 1.
bool make_sound_sample(const WaveSound& wave, SoundSample& out) {
  const WaveFormat& f = wave.format;
  if (f.format_tag != 1) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bits_per_sample != 8 && f.bits_per_sample != 16) return false;
  const int bytes_per_frame = f.channels * f.bits_per_sample / 8;
  if (f.block_align != bytes_per_frame) return false;
  if (f.samples_per_sec < SOUND_FREQUENCY_MIN || f.samples_per_sec > SOUND_FREQUENCY_MAX) return false;
  // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
  // give 2 frames.
  const std::size_t length = wave.data.size() / static_cast<std::size_t>(bytes_per_frame);
  // An empty sample would make length - 1 wrap in mix_voice. The upper bound keeps length << 32
  // below 2^63, so a position plus one step still fits 64 bits.
  if (length == 0 || length >= (std::size_t{1} << 31)) return false;

  out.channels = f.channels;
  out.length = static_cast<std::uint32_t>(length);
  out.rate = static_cast<int>(f.samples_per_sec);
  const std::size_t count = length * f.channels;
  out.frames.resize(count);
  const std::uint8_t* p = wave.data.data();
  // 8-bit WAV data is unsigned with silence at 128, so 0 becomes -1 and 128 becomes 0; 16-bit data
  // is signed and little-endian, put together bytewise so that the host's byte order does not
  // matter.
  if (f.bits_per_sample == 8) {
    for (std::size_t i = 0; i < count; ++i) out.frames[i] = (static_cast<float>(p[i]) - 128.0f) / 128.0f;
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2 * i] | p[2 * i + 1] << 8));
      out.frames[i] = static_cast<float>(v) / 32768.0f;
    }
  }
  return true;
}

// Pan only lowers the side it moves away from. Volume -600 with pan 1000 gives left -1600, a
// factor of about 0.16, while right stays at -600, about 0.5.
SideGains side_gains(int volume, int pan) {
  volume = std::clamp(volume, SOUND_VOLUME_MIN, SOUND_VOLUME_MAX);
  pan = std::clamp(pan, SOUND_PAN_MIN, SOUND_PAN_MAX);
  const int left = volume - std::max(pan, 0);
  const int right = volume + std::min(pan, 0);
  // -100 dB is the floor of the scale and counts as silence.
  SideGains g;
  g.left = left <= SOUND_VOLUME_MIN ? 0.0f : from_db100(left);
  g.right = right <= SOUND_VOLUME_MIN ? 0.0f : from_db100(right);
  return g;
}

// Head and tail count on freely and are masked only when indexing, so their unsigned difference is
// the fill level even after a counter wraps: head 2 and tail 2^32 - 2 give 4.
bool Mixer::can_send() const {
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  return head - tail_.load(std::memory_order_acquire) < kQueueSize;
}

bool Mixer::send(const MixerCommand& command) {
  if (!can_send()) return false;
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  // The slot is filled before head is released, so the audio thread cannot see the new head
  // without the command. The mask needs kQueueSize to be a power of two.
  queue_[head & (kQueueSize - 1)] = command;
  head_.store(head + 1, std::memory_order_release);
  return true;
}

// The status is set before the command is queued, so playing() answers for the new request without
// waiting for the next mix. Checking for room first keeps a full queue from leaving a status whose
// command was never sent.
bool Mixer::send_transport(int channel, MixerOp op) {
  if (!can_send()) return false;
  const std::uint32_t seq = ++issued_[channel];
  const bool starts = op == MixerOp::Play || op == MixerOp::PlayLooping;
  status_[channel].store(seq << 1 | (starts ? 1u : 0u), std::memory_order_release);
  return send(MixerCommand{op, static_cast<std::uint8_t>(channel), 0, seq});
}

bool Mixer::playing(int channel) const { return (status_[channel].load(std::memory_order_acquire) & 1u) != 0; }

// This writes the voice directly, past the queue, so it must not run while mix does. The sample is
// kept by pointer and must outlive its use here.
void Mixer::attach(int channel, const SoundSample* sample) {
  Voice& v = voices_[channel];
  v = Voice{};
  v.sample = sample;
  if (sample) v.step = rate_step(sample->rate);
  status_[channel].store(++issued_[channel] << 1, std::memory_order_relaxed);
}

void Mixer::reset() {
  head_.store(0);
  tail_.store(0);
  for (int c = 0; c < SOUND_CHANNEL_COUNT; ++c) attach(c, nullptr);
}

void Mixer::apply(const MixerCommand& c) {
  if (c.channel >= SOUND_CHANNEL_COUNT) return;
  Voice& v = voices_[c.channel];
  // A voice can start only with a sample attached, which is why mix_voice follows the pointer
  // without a check.
  if (!v.sample) return;
  switch (c.op) {
    case MixerOp::Play:
    case MixerOp::PlayLooping:
      // The position is left alone, so playing a voice again does not restart it; that takes a
      // Rewind.
      v.playing = true;
      v.looping = c.op == MixerOp::PlayLooping;
      v.seq = c.seq;
      break;
    case MixerOp::Stop:  // keeps the position: a later play goes on from there
      v.playing = false;
      v.seq = c.seq;
      break;
    case MixerOp::Rewind:
      v.position = 0;
      break;
    case MixerOp::Frequency:
      v.step = rate_step(c.value);
      break;
    case MixerOp::Volume:
      v.volume = c.value;
      v.gains = side_gains(v.volume, v.pan);
      break;
    case MixerOp::Pan:
      v.pan = c.value;
      v.gains = side_gains(v.volume, v.pan);
      break;
  }
}

void Mixer::mix(float* out, int frames, float gain) {
  // Head is read once, so commands sent during this call wait for the next one, and those taken
  // here act from the first frame of the block.
  const std::uint32_t head = head_.load(std::memory_order_acquire);
  std::uint32_t tail = tail_.load(std::memory_order_relaxed);
  for (; tail != head; ++tail) apply(queue_[tail & (kQueueSize - 1)]);
  tail_.store(tail, std::memory_order_release);
  for (int c = 0; c < SOUND_CHANNEL_COUNT; ++c)
    if (voices_[c].playing) mix_voice(c, out, frames, gain);
}

namespace {

// Band-limited resampling: each output frame is the sample convolved with a Kaiser-windowed
// sinc placed at the voice's fractional position. Its cutoff sits at 0.45 of the source rate, or
// of the output rate when the voice plays faster than the mix, and it is down by more than 70 dB
// from 0.5 on: what lies above the source's Nyquist frequency does not fold back as images, as
// it does with linear interpolation (an explosion played at 25 kHz put -17 dB of its power
// there). The kernel is tabulated at kPhases fractional offsets and interpolated between two
// neighbouring rows, so any frequency a trigger sets is followed exactly.
constexpr int kTaps = 48;         // source frames under the kernel at or below the source rate
constexpr int kHalf = kTaps / 2;  // the kernel spans offsets -kHalf .. +kHalf from the position
constexpr int kPhaseBits = 8;
constexpr int kPhases = 1 << kPhaseBits;
constexpr double kCutoff = 0.45;  // cycles per source frame
constexpr double kKaiserBeta = 7.3;

double bessel_i0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The prototype at offset u (source frames from the position), zero outside +-kHalf.
double prototype(double u) {
  if (std::fabs(u) >= kHalf) return 0;
  constexpr double kPi = 3.14159265358979323846;
  const double x = 2 * kPi * kCutoff * u;
  const double sinc = u == 0 ? 2 * kCutoff : std::sin(x) / (kPi * u);
  const double r = u / kHalf;
  return sinc * bessel_i0(kKaiserBeta * std::sqrt(1 - r * r)) / bessel_i0(kKaiserBeta);
}

// Row p holds the weights of source frames floor(position) - kHalf + 1 + k for a position whose
// fraction is p / kPhases; each row sums to one, so a constant passes unchanged at every phase.
struct Kernel {
  std::vector<float> rows;  // (kPhases + 1) x kTaps
  Kernel() : rows(static_cast<std::size_t>(kPhases + 1) * kTaps) {
    for (int p = 0; p <= kPhases; ++p) {
      float* row = &rows[static_cast<std::size_t>(p) * kTaps];
      double sum = 0;
      for (int k = 0; k < kTaps; ++k) sum += prototype(k - kHalf + 1 - static_cast<double>(p) / kPhases);
      for (int k = 0; k < kTaps; ++k)
        row[k] = static_cast<float>(prototype(k - kHalf + 1 - static_cast<double>(p) / kPhases) / sum);
    }
    for (std::size_t i = 0; i < line.size(); ++i)
      line[i] = static_cast<float>(prototype(static_cast<double>(i) / kPhases - kHalf));
  }
  // The prototype at u, tabulated at the same spacing (for voices faster than the mix).
  std::vector<float> line = std::vector<float>(static_cast<std::size_t>(2 * kHalf * kPhases + 2));
  float at(double u) const {
    const double x = (u + kHalf) * kPhases;
    if (x <= 0 || x >= 2.0 * kHalf * kPhases) return 0;
    const auto whole = static_cast<std::size_t>(x);
    const float t = static_cast<float>(x - static_cast<double>(whole));
    return line[whole] + (line[whole + 1] - line[whole]) * t;
  }
};

const Kernel& kernel() {
  static const Kernel k;
  return k;
}

// The sample frame `index` of one side, with silence outside a one-shot sample and the sample
// repeated around a looping one.
inline float frame_at(const SoundSample& s, long index, int side, bool looping) {
  const long length = static_cast<long>(s.length);
  if (index < 0 || index >= length) {
    if (!looping) return 0.0f;
    index %= length;
    if (index < 0) index += length;
  }
  return s.frames[static_cast<std::size_t>(index) * s.channels + (s.channels == 2 ? side : 0)];
}

// Two dot products of the frames under the kernel with neighbouring rows, blended by the phase
// fraction t. Mono frames lie side by side and go four at a time through vector lanes (the
// compiler's vector types, the same code on every target); stereo sides go one by one.
using Lanes = float __attribute__((vector_size(16)));

inline Lanes load_lanes(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline float convolve_mono(const float* x, const float* w0, float t) {
  const float* w1 = w0 + kTaps;
  Lanes a0 = {}, a1 = {}, b0 = {}, b1 = {};
  for (int k = 0; k < kTaps; k += 8) {
    const Lanes x0 = load_lanes(x + k), x1 = load_lanes(x + k + 4);
    a0 += load_lanes(w0 + k) * x0;
    a1 += load_lanes(w0 + k + 4) * x1;
    b0 += load_lanes(w1 + k) * x0;
    b1 += load_lanes(w1 + k + 4) * x1;
  }
  const Lanes a = a0 + a1, b = b0 + b1;
  const float sa = (a[0] + a[1]) + (a[2] + a[3]), sb = (b[0] + b[1]) + (b[2] + b[3]);
  return sa + (sb - sa) * t;
}

inline float convolve_side(const float* x, const float* w0, float t) {
  const float* w1 = w0 + kTaps;
  float sa = 0, sb = 0;
  for (int k = 0; k < kTaps; ++k) sa += w0[k] * x[2 * k], sb += w1[k] * x[2 * k];
  return sa + (sb - sa) * t;
}

}  // namespace

// One voice into the mix; past the last frame a one-shot voice ends (its kernel's tail reaching
// into the silence after the sample) and a looping one goes on from its start.
void Mixer::mix_voice(int channel, float* out, int frames, float gain) {
  Voice& v = voices_[channel];
  const SoundSample& s = *v.sample;
  const std::uint64_t end = static_cast<std::uint64_t>(s.length) << 32;
  const float gl = v.gains.left * gain;
  const float gr = v.gains.right * gain;
  const float* d = s.frames.data();
  const Kernel& K = kernel();
  const int ch = s.channels;
  float window[2 * kTaps];
  for (int i = 0; i < frames; ++i) {
    if (v.position >= end) {
      if (!v.looping) {
        // The end of a one-shot: stopped, back at the start, and reported as stopped unless
        // the game thread has sent a newer play or stop meanwhile.
        v.playing = false;
        v.position = 0;
        std::uint32_t expected = v.seq << 1 | 1u;
        status_[channel].compare_exchange_strong(expected, v.seq << 1, std::memory_order_acq_rel);
        return;
      }
      v.position %= end;
    }
    const auto index = static_cast<long>(v.position >> 32);
    const auto fraction = static_cast<std::uint32_t>(v.position & (kOne - 1));
    float left, right;
    if (v.step == kOne && fraction == 0) {
      // At the mixing rate on whole frames there is nothing to resample: the frame itself.
      left = d[static_cast<std::size_t>(index) * ch];
      right = d[static_cast<std::size_t>(index) * ch + (ch == 2 ? 1 : 0)];
    } else if (v.step <= kOne) {
      const float* w0 = &K.rows[static_cast<std::size_t>(fraction >> (32 - kPhaseBits)) * kTaps];
      const float t =
          static_cast<float>(fraction & ((1u << (32 - kPhaseBits)) - 1)) * (1.0f / (1u << (32 - kPhaseBits)));
      const long first = index - kHalf + 1;
      const float* x = d + first * ch;
      if (first < 0 || first + kTaps > static_cast<long>(s.length)) {
        for (int k = 0; k < kTaps; ++k)
          for (int side = 0; side < ch; ++side) window[k * ch + side] = frame_at(s, first + k, side, v.looping);
        x = window;
      }
      if (ch == 2) {
        left = convolve_side(x, w0, t);
        right = convolve_side(x + 1, w0, t);
      } else {
        left = right = convolve_mono(x, w0, t);
      }
    } else {
      // Faster than the mix: the kernel widened by the step, so its cutoff follows the output's
      // Nyquist frequency instead of the source's.
      const double scale = static_cast<double>(v.step) / static_cast<double>(kOne);
      const double pos = static_cast<double>(index) + fraction / 4294967296.0;
      const long from = static_cast<long>(std::ceil(pos - kHalf * scale));
      const long to = static_cast<long>(std::floor(pos + kHalf * scale));
      double sum_l = 0, sum_r = 0, weights = 0;
      for (long j = from; j <= to; ++j) {
        const double w = K.at((static_cast<double>(j) - pos) / scale);
        weights += w;
        sum_l += w * frame_at(s, j, 0, v.looping);
        if (ch == 2) sum_r += w * frame_at(s, j, 1, v.looping);
      }
      if (weights != 0) sum_l /= weights, sum_r /= weights;
      left = static_cast<float>(sum_l);
      right = ch == 2 ? static_cast<float>(sum_r) : left;
    }
    out[2 * i] += left * gl;
    out[2 * i + 1] += right * gr;
    v.position += v.step;
  }
}

Mixer& sound_mixer() {
  static Mixer mixer;
  return mixer;
}

namespace {

// Leaves quiet and normal levels alone and bends peaks smoothly below full scale, so that many
// effects at once grow louder without the hard edges of clipping.
float soft_limit(float x) {
  // The curve leaves the knee with slope 1, so no kink is heard, and does not pass 1: an input of
  // 1.0 comes out at about 0.95. The conversion to 16 bits in mix_output relies on that bound.
  constexpr float knee = 0.8f;
  const float a = std::fabs(x);
  if (a <= knee) return x;
  const float bent = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
  return x < 0 ? -bent : bent;
}

}  // namespace

// The music as it joins the mix: raised to sit level with the effects in play, and rid of the
// offset a soundfont's samples can carry (the title's pads put +0.014 on the mix, which uses up
// headroom and thumps when a piece starts or stops) by a one-pole highpass at about 5 Hz per
// side. Silence from the synthesizer (no piece, or a stopped one) clears the filter, so nothing
// rings on after the music.
class MusicStage {
 public:
  void process(float* buffer, int frames) {
    bool silent = true;
    for (int i = 0; i < 2 * frames && silent; ++i) silent = buffer[i] == 0.0f;
    if (silent) {
      last_in_[0] = last_in_[1] = last_out_[0] = last_out_[1] = 0.0f;
      return;
    }
    constexpr float kPole = 1.0f - 2.0f * 3.14159265f * 5.0f / MIX_RATE;
    for (int i = 0; i < frames; ++i)
      for (int side = 0; side < 2; ++side) {
        const float x = buffer[2 * i + side];
        last_out_[side] = x - last_in_[side] + kPole * last_out_[side];
        last_in_[side] = x;
        buffer[2 * i + side] = last_out_[side] * MUSIC_GAIN;
      }
  }

 private:
  float last_in_[2] = {}, last_out_[2] = {};
};

void mix_output(std::int16_t* out, int frames) {
  constexpr int kChunk = 1024;
  static float scratch[2 * kChunk];  // the audio thread's alone
  static MusicStage music;
  while (frames > 0) {
    const int n = std::min(frames, kChunk);
    music_synth().render(scratch, n);
    music.process(scratch, n);
    sound_mixer().mix(scratch, n, EFFECTS_GAIN);
    for (int i = 0; i < 2 * n; ++i) out[i] = static_cast<std::int16_t>(std::lrint(soft_limit(scratch[i]) * 32767.0f));
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace nova
