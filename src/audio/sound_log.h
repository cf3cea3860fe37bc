// An observer of every sound and music call the game makes (the --sound-log of the command line).
#pragma once

namespace nova {

struct SoundCall {
  const char* operation = "";              // "play_sound", "tune_sound", "play_music" or "stop_music"
  int channel = -1;                        // the effect channel, -1 for the music
  const char* piece = nullptr;             // the music file as the game names it
  int mode = 0;                            // play_sound's mode
  int frequency = 0, volume = 0, pan = 0;  // tune_sound's values as given (0: unchanged)
  int silenced = 0;                        // the attract demo keeps the call from being heard
};

// Called for each call that reaches the sound layer with sound on (effects) or at all (music);
// null for none.
using SoundCallObserver = void (*)(const SoundCall&);
void set_sound_call_observer(SoundCallObserver observer);
void report_sound_call(const SoundCall& call);

}  // namespace nova
