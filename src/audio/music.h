// Background music: one looping MIDI piece at a time.
#pragma once

namespace nova {

extern int music_open;

void play_music(const char* name);  // "SOUND\\title.mid" and the like
void stop_music();
void on_music_notify();  // the end of a piece: start it again from the beginning

// The synthesizer carries the commands out on a thread of its own. At start-up it waits to load
// its instruments until the first frame is on the screen (defer, then allow); the commands given
// meanwhile take effect then.
void defer_music_loading();
void allow_music_loading();
// Waits until every music command given so far has taken effect (tests).
void finish_music_commands();

}  // namespace nova
