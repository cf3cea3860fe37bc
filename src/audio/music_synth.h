// The synthesizer behind the music commands: the sequencer operations of one piece, and the
// audio thread's rendering of it into the shared mix.
#pragma once
#include <string>

namespace nova {

class MusicSynth {
 public:
  virtual ~MusicSynth() = default;

  // --- game thread: the commands of one piece ---
  // Loads the piece, stopped at its start. A file the synthesizer refuses leaves nothing open,
  // after one line on standard error; the other commands then do nothing.
  virtual void open(const std::string& path) = 0;
  virtual void seek_start() = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void close() = 0;
  virtual bool playing() const = 0;  // the open piece plays (a looping piece plays on)
  // The audio output is gone: free what the synthesizer holds (it reloads on the next open).
  virtual void release() {}
  // A synthesizer that carries the commands out on a thread of its own: defer_loading holds
  // them (and the loading of its instruments) until allow_loading; finish_commands waits until
  // every command given so far has taken effect.
  virtual void defer_loading() {}
  virtual void allow_loading() {}
  virtual void finish_commands() {}

  // --- audio thread ---
  // Writes `frames` interleaved stereo frames of music into `out` (zeros when silent). A piece
  // that reaches its end goes on from its beginning at once and reports music_piece_ended().
  virtual void render(float* out, int frames) = 0;
};

// The synthesizer in use: FluidSynth when the build has it, else a silent one.
MusicSynth& music_synth();
// Replaces it (tests); nullptr puts the built-in one back. Only while no audio output runs.
void set_music_synth(MusicSynth* synth);
MusicSynth& builtin_music_synth();
// False when the build has no synthesizer, so that the music is silence.
bool music_synth_built_in();

// A piece wrapped to its start: posts the end-of-piece notification to the main loop, which
// answers with on_music_notify. Safe on the audio thread.
void music_piece_ended();

}  // namespace nova
