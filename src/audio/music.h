// Background music: one looping MIDI piece at a time.
#pragma once

namespace nova {

extern int music_open;

void play_music(const char* name);  // "SOUND\\title.mid" and the like
void stop_music();
void on_music_notify();             // the end of a piece: start it again from the beginning

}  // namespace nova
