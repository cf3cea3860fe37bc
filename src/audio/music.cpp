// Background music: the sequencer commands of one looping piece, and the end-of-piece notice.
#include "audio/music.h"

#include <string>

#include "audio/music_synth.h"
#include "audio/sound_log.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace nova {

int music_open = 0;

namespace {
MusicSynth* chosen_synth = nullptr;
}

MusicSynth& music_synth() { return chosen_synth ? *chosen_synth : builtin_music_synth(); }
void set_music_synth(MusicSynth* synth) { chosen_synth = synth; }

namespace {

void close_music() {
  if (!music_open) return;
  MusicSynth& synth = music_synth();
  synth.stop();
  synth.close();
  music_open = 0;
}

}  // namespace

void play_music(const char* name) {
  SoundCall call;
  call.operation = "play_music";
  call.piece = name ? name : "";
  report_sound_call(call);
  const std::string path = platform::resolve_game_path(name ? name : "");
  close_music();  // the piece open so far is closed first, never opened twice
  MusicSynth& synth = music_synth();
  synth.open(path);  // results are not checked: a piece that fails to open is silence
  synth.seek_start();
  synth.play();
  music_open = 1;
}

void stop_music() {
  SoundCall call;
  call.operation = "stop_music";
  report_sound_call(call);
  close_music();
}

// The synthesizer goes on from the beginning of the piece by itself, in the same sample as the
// end, so the notice normally finds it playing and has nothing to do: restarting here would
// leave a gap or a jump. It restarts a piece that really stopped at its end; a stopped piece
// (music_open 0) is never restarted.
void on_music_notify() {
  if (!music_open) return;
  MusicSynth& synth = music_synth();
  if (synth.playing()) return;
  synth.seek_start();
  synth.play();
}

void defer_music_loading() { music_synth().defer_loading(); }
void allow_music_loading() { music_synth().allow_loading(); }
void finish_music_commands() { music_synth().finish_commands(); }

void music_piece_ended() {
  // The backend outlives the audio output: it is set before the device opens and replaced
  // only after release_sounds has closed it.
  if (platform::has_backend()) platform::backend().post_event(platform::Event{platform::Event::MusicDone});
}

}  // namespace nova
