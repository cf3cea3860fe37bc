// Silent stand-in of the sound channels until the mixer exists.
#include "audio/sound.h"

#include "core/modes.h"

namespace nova {

int sound_enabled = 0;

int init_direct_sound() { return 0; }
int load_sound(int, const char*) { return 0; }
int play_sound(int, int) { return 1; }
int tune_sound(int, int, int, int) { return 1; }
int sound_playing(int) { return 0; }
void release_sounds() {}

int sound_pan(float x) { return static_cast<int>(static_cast<double>(x) * 15.625 - 2500.0); }

void trigger_sound(int channel, int frequency, int pan) {
  const int playing = sound_playing(channel);
  tune_sound(channel, frequency, 0, pan);
  play_sound(channel, playing ? PLAY_REWIND : PLAY_START);
}

}  // namespace nova
