// The portable mixer of the 16 effect channels: a command queue from the game thread, one voice
// per channel on the audio thread, and the final mix with the music into 16-bit stereo.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/sound.h"
#include "audio/wave_file.h"

namespace nova {

constexpr int MIX_RATE = 44100;

// The ranges a sound buffer accepts (hundredths of a decibel for volume and pan, Hz for the
// playback rate); a value outside them is refused and leaves the setting as it was.
constexpr int SOUND_FREQUENCY_MIN = 100;
constexpr int SOUND_FREQUENCY_MAX = 100000;
constexpr int SOUND_VOLUME_MIN = -10000;  // silence
constexpr int SOUND_VOLUME_MAX = 0;       // the sample as recorded
constexpr int SOUND_PAN_MIN = -10000;     // right side silent
constexpr int SOUND_PAN_MAX = 10000;      // left side silent

// A loaded effect in the mixer's form; it never changes while a voice can read it.
struct SoundSample {
  std::vector<float> frames;  // interleaved when stereo, -1..1
  int channels = 0;           // 1 or 2
  std::uint32_t length = 0;   // in frames
  int rate = 0;               // the file's rate: the channel's frequency until tuned
};

// What a sound buffer can hold: 8- or 16-bit PCM, mono or stereo, a rate in the frequency
// range and at least one whole frame (a trailing partial frame is dropped).
bool make_sound_sample(const WaveSound& wave, SoundSample& out);

// Linear gains of the two sides for a volume and a pan in hundredths of a decibel: the volume
// attenuates both sides, a positive pan attenuates the left, a negative one the right.
struct SideGains {
  float left = 1.0f;
  float right = 1.0f;
};
SideGains side_gains(int volume, int pan);

enum class MixerOp : std::uint8_t { Play, PlayLooping, Stop, Rewind, Frequency, Volume, Pan };

struct MixerCommand {
  MixerOp op = MixerOp::Stop;
  std::uint8_t channel = 0;
  std::int32_t value = 0;
  std::uint32_t seq = 0;  // Play, PlayLooping, Stop: the status generation they start
};

class Mixer {
 public:
  // --- game thread ---
  // Room for one more command: only the game thread adds, so the room cannot vanish before the
  // command is sent.
  bool can_send() const;
  bool send(const MixerCommand& command);  // false (dropped) when the queue is full
  // Play or stop: advances the channel's status at once, so a status read right after the
  // command already sees it, then sends it. False when the queue is full (nothing changes).
  bool send_transport(int channel, MixerOp op);
  bool playing(int channel) const;

  // --- only while the audio thread cannot run (device locked or closed) ---
  void attach(int channel, const SoundSample* sample);  // nullptr empties the channel
  void reset();                                         // every channel empty, the queue cleared

  // --- audio thread ---
  // Applies the queued commands, then adds `frames` frames of every playing voice to `out`
  // (interleaved stereo), scaled by `gain`.
  void mix(float* out, int frames, float gain);

 private:
  struct Voice {
    const SoundSample* sample = nullptr;
    bool playing = false;
    bool looping = false;
    std::uint64_t position = 0;  // frames, 32.32 fixed point
    std::uint64_t step = 0;      // per output frame, 32.32 fixed point
    SideGains gains;
    int volume = 0;
    int pan = 0;
    std::uint32_t seq = 0;
  };
  void apply(const MixerCommand& c);
  void mix_voice(int channel, float* out, int frames, float gain);

  static constexpr std::uint32_t kQueueSize = 1024;  // a power of two
  std::array<MixerCommand, kQueueSize> queue_{};
  std::atomic<std::uint32_t> head_{0};  // next slot the game thread writes
  std::atomic<std::uint32_t> tail_{0};  // next slot the audio thread reads
  // Per channel: generation << 1 | playing. The game thread sets it when it sends play or stop;
  // the audio thread clears the playing bit when a voice runs out, unless a newer command has
  // been sent meanwhile.
  std::array<std::atomic<std::uint32_t>, SOUND_CHANNEL_COUNT> status_{};
  std::array<std::uint32_t, SOUND_CHANNEL_COUNT> issued_{};
  std::array<Voice, SOUND_CHANNEL_COUNT> voices_{};
};

Mixer& sound_mixer();

// The audio callback's whole work: the music (offset removed, at MUSIC_GAIN), the 16 channels on
// top, a soft limit, 16 bits.
void mix_output(std::int16_t* out, int frames);

// How loud the effects and the music sit in the final mix. Measured in play (a scripted stage,
// RMS over minutes), the synthesizer's own level left the music about 6.5 dB under the effects;
// the music's gain brings it within 2 dB of them.
constexpr float EFFECTS_GAIN = 0.5f;
constexpr float MUSIC_GAIN = 1.8f;  // +5.1 dB

}  // namespace nova
