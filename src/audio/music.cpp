// Silent stand-in of the music until the synthesizer exists.
#include "audio/music.h"

namespace nova {

int music_open = 0;

void play_music(const char*) {
  if (music_open) stop_music();
  music_open = 1;
}
void stop_music() { music_open = 0; }
void on_music_notify() {}

}  // namespace nova
