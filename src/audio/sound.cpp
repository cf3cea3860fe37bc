// The sound-effect channels: loading, the play modes, tuning, status, and the audio output.
#include "audio/sound.h"

#include <memory>

#include "audio/fallback_sounds.h"
#include "audio/mixer.h"
#include "audio/music_synth.h"
#include "audio/sound_log.h"
#include "audio/wave_file.h"
#include "core/modes.h"
#include "platform/audio_device.h"
#include "platform/files.h"

namespace nova {

int sound_enabled = 0;
SoundChannel SoundChannels[SOUND_CHANNEL_COUNT];

namespace {

// From init_direct_sound (or init_sound_mixer) to release_sounds.
struct SoundOutput {
  bool exists = false;  // the channels can be loaded and played
  bool device = false;  // an audio device pulls the mix (otherwise whoever calls mix_output)
  std::unique_ptr<SoundSample> samples[SOUND_CHANNEL_COUNT];
};
SoundOutput output;

void audio_callback(std::int16_t* out, int frames, void*) { mix_output(out, frames); }

void empty_channels() {
  sound_mixer().reset();
  for (auto& s : output.samples) s.reset();
  for (SoundChannel& c : SoundChannels) c = SoundChannel{};
}

// A channel that holds a sample, or null.
SoundChannel* loaded_channel(int channel) {
  if (!output.exists || channel < 0 || channel >= SOUND_CHANNEL_COUNT) return nullptr;
  return SoundChannels[channel].loaded ? &SoundChannels[channel] : nullptr;
}

// Sends one setting; false (nothing changed) when the value is outside its range or the
// command queue is full.
bool send_setting(int channel, MixerOp op, int value, int min, int max) {
  if (value < min || value > max) return false;
  return sound_mixer().send(MixerCommand{op, static_cast<std::uint8_t>(channel), value, 0});
}

}  // namespace

int init_direct_sound() {
  if (output.exists) return 1;
  empty_channels();
  if (!platform::open_audio_device(audio_callback, nullptr)) return 0;
  output.exists = true;
  output.device = true;
  return 1;
}

int init_sound_mixer() {
  if (output.exists) return 1;
  empty_channels();
  output.exists = true;
  return 1;
}

bool sound_output_exists() { return output.exists; }

void play_channels_without_device(int frames) {
  if (!output.exists || output.device) return;
  static float scratch[2 * 1024];
  while (frames > 0) {
    const int n = frames < 1024 ? frames : 1024;
    for (float& v : scratch) v = 0;
    sound_mixer().mix(scratch, n, EFFECTS_GAIN);
    frames -= n;
  }
}

int load_sound(int channel, const char* name) {
  if (!output.exists || !sound_enabled) return 0;
  if (channel < 0 || channel >= SOUND_CHANNEL_COUNT || name == nullptr) return 0;
  WaveSound wave;
  if (!read_wave_file(platform::resolve_game_path(name), wave)) {
    unsigned long size = 0;
    const unsigned char* image = fallback_sound(name, &size);
    if (image == nullptr || !read_wave_image(image, size, wave)) return 0;
  }
  auto sample = std::make_unique<SoundSample>();
  if (!make_sound_sample(wave, *sample)) return 0;

  platform::lock_audio_device();
  sound_mixer().attach(channel, sample.get());
  platform::unlock_audio_device();
  output.samples[channel].swap(sample);  // the previous sample (if any) goes with `sample`
  SoundChannels[channel] = SoundChannel{1, output.samples[channel]->rate, 0, 0};
  return 1;
}

int play_sound(int channel, int mode) {
  if (!sound_enabled) return 1;
  SoundCall call;
  call.operation = "play_sound";
  call.channel = channel;
  call.mode = mode;
  call.silenced = attract_demo;
  report_sound_call(call);
  if (attract_demo) return 1;
  if (mode != PLAY_LOOP && mode != PLAY_STOP && mode != PLAY_START && mode != PLAY_REWIND) return 1;
  if (!loaded_channel(channel)) return 0;
  Mixer& m = sound_mixer();
  switch (mode) {
    case PLAY_LOOP:
      return m.send_transport(channel, MixerOp::PlayLooping) ? 1 : 0;
    case PLAY_STOP:
      return m.send_transport(channel, MixerOp::Stop) ? 1 : 0;
    case PLAY_START:  // stop, then play once from where the voice stands
      return m.send_transport(channel, MixerOp::Play) ? 1 : 0;
    default:  // PLAY_REWIND: back to the start; a playing voice goes on from there
      return m.send(MixerCommand{MixerOp::Rewind, static_cast<std::uint8_t>(channel), 0, 0}) ? 1 : 0;
  }
}

int tune_sound(int channel, int frequency, int volume, int pan) {
  if (!sound_enabled) return 1;
  SoundCall call;
  call.operation = "tune_sound";
  call.channel = channel;
  call.frequency = frequency;
  call.volume = volume;
  call.pan = pan;
  call.silenced = attract_demo;  // tuning goes on in the demo; only the playing is muted
  report_sound_call(call);
  SoundChannel* c = loaded_channel(channel);
  if (!c) return 0;
  if (frequency != 0) {
    if (!send_setting(channel, MixerOp::Frequency, frequency, SOUND_FREQUENCY_MIN, SOUND_FREQUENCY_MAX)) return 0;
    c->frequency = frequency;
  }
  if (volume != 0) {
    if (!send_setting(channel, MixerOp::Volume, volume, SOUND_VOLUME_MIN, SOUND_VOLUME_MAX)) return 0;
    c->volume = volume;
  }
  if (pan != 0) {
    if (!send_setting(channel, MixerOp::Pan, pan, SOUND_PAN_MIN, SOUND_PAN_MAX)) return 0;
    c->pan = pan;
  }
  return 1;
}

int sound_playing(int channel) {
  if (!sound_enabled || !loaded_channel(channel)) return 0;
  return sound_mixer().playing(channel) ? 1 : 0;
}

void release_sounds() {
  if (!output.exists || !sound_enabled) return;
  // The callback stops first, so nothing reads a sample or the synthesizer while they go.
  if (output.device) platform::close_audio_device();
  music_synth().release();
  sound_mixer().reset();
  for (int c = SOUND_CHANNEL_COUNT - 1; c >= 0; --c) {
    output.samples[c].reset();
    SoundChannels[c] = SoundChannel{};
  }
  output.exists = false;
  output.device = false;
}

int sound_pan(float x) {
  const double pan = static_cast<double>(x) * 15.625 - 2500.0;
  // Far outside any position the game uses, and outside what tune_sound accepts; kept in the
  // int range so the conversion stays defined.
  if (!(pan > -1e9 && pan < 1e9)) return pan > 0 ? 1000000000 : -1000000000;
  return static_cast<int>(pan);
}

void trigger_sound(int channel, int frequency, int pan) {
  const int playing = sound_playing(channel);
  tune_sound(channel, frequency, 0, pan);
  play_sound(channel, playing ? PLAY_REWIND : PLAY_START);
}

}  // namespace nova
