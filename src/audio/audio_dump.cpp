// The audio part of the state dump: the flags, and every loaded channel as the game sees it.
#include "audio/music.h"
#include "audio/sound.h"
#include "core/state_dump.h"

namespace nova {

void dump_audio_state(StateWriter& w) {
  w.field("sound_enabled", sound_enabled);
  w.field("music_open", music_open);
  w.begin_array("SoundChannels");
  for (int c = 0; c < SOUND_CHANNEL_COUNT; ++c) {
    const SoundChannel& s = SoundChannels[c];
    if (!s.loaded) continue;
    w.begin_object();
    w.field("slot", c);
    w.field("frequency", s.frequency);
    w.field("volume", s.volume);
    w.field("pan", s.pan);
    w.field("playing", sound_playing(c));
    w.end_object();
  }
  w.end_array();
}

}  // namespace nova
