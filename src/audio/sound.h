// Sound-effect channels: one voice each, restart on retrigger, DirectSound-style pan and volume.
#pragma once

namespace nova {

class StateWriter;

enum SoundChannelName {
  SOUND_SHOT = 0,
  SOUND_DAMAGE = 1,
  SOUND_BAKU = 2,
  SOUND_BAKUB = 3,
  SOUND_PANCH = 4,
  SOUND_BOMB = 5,
  SOUND_BLOOD = 6,
  SOUND_BOSS = 7,
  SOUND_HAND = 8,
};
constexpr int SOUND_CHANNEL_COUNT = 16;

enum PlayMode { PLAY_LOOP = -1, PLAY_STOP = 0, PLAY_START = 1, PLAY_REWIND = 2 };

extern int sound_enabled;

// One slot of the channel table as the game thread sees it; the voice itself lives in the
// mixer. Emptied by init_direct_sound and release_sounds.
struct SoundChannel {
  int loaded = 0;     // holds a sample
  int frequency = 0;  // Hz: the sample's own rate until tuned
  int volume = 0;     // hundredths of a decibel, 0 the sample as recorded
  int pan = 0;        // hundredths of a decibel, positive attenuates the left side
};
extern SoundChannel SoundChannels[SOUND_CHANNEL_COUNT];

// Opens the audio device; 0 (and silence) when there is none.
int init_direct_sound();
// The channels without a device: the mix is pulled by calling mix_output (tests, benchmarks).
int init_sound_mixer();
bool sound_output_exists();
// Without a device, the voices advance by this many frames of 44.1 kHz output (mixed and
// dropped), so that their status runs as it would with one.
void play_channels_without_device(int frames);
int load_sound(int channel, const char* name);
int play_sound(int channel, int mode);
int tune_sound(int channel, int frequency, int volume, int pan);
int sound_playing(int channel);  // the channel's status: 1 while its voice plays
void release_sounds();

// Pan of a source at playfield x: x * 15.625 - 2500, truncated toward 0.
int sound_pan(float x);
// The gameplay idiom: read the status, tune (frequency or 0, pan), then rewind a playing
// channel or start a stopped one. Callers test sound_enabled and their visibility first.
void trigger_sound(int channel, int frequency, int pan);

// sound_enabled, music_open and the loaded channels, for the session part of the state dump
// (sound is not part of the world: a replay reproduces it only where a device exists).
void dump_audio_state(StateWriter& w);

}  // namespace nova
