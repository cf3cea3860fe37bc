// The effect voices, their command queue, and the final mix of the audio callback.
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/music_synth.h"

namespace nova {

namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 32;  // one frame in 32.32 fixed point

std::uint64_t rate_step(int frequency) { return (static_cast<std::uint64_t>(frequency) << 32) / MIX_RATE; }

float from_db100(int hundredths) { return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f); }

}  // namespace

bool make_sound_sample(const WaveSound& wave, SoundSample& out) {
  const WaveFormat& f = wave.format;
  if (f.format_tag != 1) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bits_per_sample != 8 && f.bits_per_sample != 16) return false;
  const int bytes_per_frame = f.channels * f.bits_per_sample / 8;
  if (f.block_align != bytes_per_frame) return false;
  if (f.samples_per_sec < SOUND_FREQUENCY_MIN || f.samples_per_sec > SOUND_FREQUENCY_MAX) return false;
  const std::size_t length = wave.data.size() / static_cast<std::size_t>(bytes_per_frame);
  if (length == 0 || length >= (std::size_t{1} << 31)) return false;

  out.channels = f.channels;
  out.length = static_cast<std::uint32_t>(length);
  out.rate = static_cast<int>(f.samples_per_sec);
  const std::size_t count = length * f.channels;
  out.frames.resize(count);
  const std::uint8_t* p = wave.data.data();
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

bool Mixer::can_send() const {
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  return head - tail_.load(std::memory_order_acquire) < kQueueSize;
}

bool Mixer::send(const MixerCommand& command) {
  if (!can_send()) return false;
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  queue_[head & (kQueueSize - 1)] = command;
  head_.store(head + 1, std::memory_order_release);
  return true;
}

bool Mixer::send_transport(int channel, MixerOp op) {
  if (!can_send()) return false;
  const std::uint32_t seq = ++issued_[channel];
  const bool starts = op == MixerOp::Play || op == MixerOp::PlayLooping;
  status_[channel].store(seq << 1 | (starts ? 1u : 0u), std::memory_order_release);
  return send(MixerCommand{op, static_cast<std::uint8_t>(channel), 0, seq});
}

bool Mixer::playing(int channel) const { return (status_[channel].load(std::memory_order_acquire) & 1u) != 0; }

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
  if (!v.sample) return;
  switch (c.op) {
    case MixerOp::Play:
    case MixerOp::PlayLooping:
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
  const std::uint32_t head = head_.load(std::memory_order_acquire);
  std::uint32_t tail = tail_.load(std::memory_order_relaxed);
  for (; tail != head; ++tail) apply(queue_[tail & (kQueueSize - 1)]);
  tail_.store(tail, std::memory_order_release);
  for (int c = 0; c < SOUND_CHANNEL_COUNT; ++c)
    if (voices_[c].playing) mix_voice(c, out, frames, gain);
}

namespace {

// Adds `run` frames interpolated between neighbours that both lie inside the sample.
void mix_run(const float* d, int channels, std::uint64_t& position, std::uint64_t step, float gl, float gr, float* out,
             int run) {
  constexpr float kFraction = 1.0f / 4294967296.0f;
  if (channels == 1) {
    for (int i = 0; i < run; ++i) {
      const auto index = static_cast<std::uint32_t>(position >> 32);
      const float t = static_cast<float>(position & (kOne - 1)) * kFraction;
      const float x = d[index] + (d[index + 1] - d[index]) * t;
      out[2 * i] += x * gl;
      out[2 * i + 1] += x * gr;
      position += step;
    }
  } else {
    for (int i = 0; i < run; ++i) {
      const auto index = static_cast<std::uint32_t>(position >> 32);
      const float t = static_cast<float>(position & (kOne - 1)) * kFraction;
      const float* a = d + 2 * index;
      out[2 * i] += (a[0] + (a[2] - a[0]) * t) * gl;
      out[2 * i + 1] += (a[1] + (a[3] - a[1]) * t) * gr;
      position += step;
    }
  }
}

}  // namespace

// Linear interpolation between neighbouring frames; past the last frame a one-shot voice fades
// towards silence and a looping one towards its first frame.
void Mixer::mix_voice(int channel, float* out, int frames, float gain) {
  Voice& v = voices_[channel];
  const SoundSample& s = *v.sample;
  const std::uint64_t end = static_cast<std::uint64_t>(s.length) << 32;
  const std::uint64_t last = static_cast<std::uint64_t>(s.length - 1) << 32;  // from here no next frame
  const float gl = v.gains.left * gain;
  const float gr = v.gains.right * gain;
  const float* d = s.frames.data();
  int i = 0;
  while (i < frames) {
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
    if (v.position < last) {
      const std::uint64_t until_last = (last - v.position + v.step - 1) / v.step;
      const int run = static_cast<int>(std::min<std::uint64_t>(until_last, static_cast<std::uint64_t>(frames - i)));
      mix_run(d, s.channels, v.position, v.step, gl, gr, out + 2 * i, run);
      i += run;
      continue;
    }
    // Between the last frame and the end.
    const float t = static_cast<float>(v.position & (kOne - 1)) * (1.0f / 4294967296.0f);
    const std::uint32_t index = s.length - 1;
    for (int k = 0; k < 2; ++k) {
      const int from = s.channels == 2 ? k : 0;
      const float a = d[s.channels * index + static_cast<std::uint32_t>(from)];
      const float b = v.looping ? d[from] : 0.0f;
      out[2 * i + k] += (a + (b - a) * t) * (k == 0 ? gl : gr);
    }
    v.position += v.step;
    ++i;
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
  constexpr float knee = 0.8f;
  const float a = std::fabs(x);
  if (a <= knee) return x;
  const float bent = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
  return x < 0 ? -bent : bent;
}

}  // namespace

void mix_output(std::int16_t* out, int frames) {
  constexpr int kChunk = 1024;
  static float scratch[2 * kChunk];  // the audio thread's alone
  while (frames > 0) {
    const int n = std::min(frames, kChunk);
    music_synth().render(scratch, n);
    sound_mixer().mix(scratch, n, EFFECTS_GAIN);
    for (int i = 0; i < 2 * n; ++i) out[i] = static_cast<std::int16_t>(std::lrint(soft_limit(scratch[i]) * 32767.0f));
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace nova
