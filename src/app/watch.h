// The replay viewer (--watch FILE): a replay played as the attract demo on to its game over,
// with pause, speed steps, seeking and overlays drawn over the shown picture only.
#pragma once
#include <string>

#include "platform/platform.h"
#include "render/surface.h"

namespace nova {

class StateWriter;

// Frames of a watched game count as in a straight run of the same file as the demo: frame 1 is
// the title frame that starts the demo, frame 2 the first play frame.
constexpr long WATCH_FIRST_PLAY_FRAME = 2;
// Jumps are counted in frames of the game's own speed (160 frames a second).
constexpr long WATCH_FRAMES_PER_SECOND = 160;

// Runs frame `frame` of the game: the title or play frame, and, when `shown`, the outputs the
// command line asked for. A frame passed by a seek is not shown.
using WatchFrameRunner = void (*)(long frame, bool shown);

// 0 when FILE can be watched (then watching() holds); else the status --verify gives the file,
// with its message on standard error.
int begin_watch(const std::string& file, bool window);
bool watching();
// Called once after start-up, before the first tick: where the watch begins.
void start_watch(long seek_to, WatchFrameRunner run);
// A viewer key went down (the window procedure passes every key but Esc and F1).
void watch_key(platform::Key key);
// After F1: a paused watch shows its frame again on the new display.
void watch_display_switched();
// One tick of the viewer's clock: runs none, one or several frames of the game.
void watch_tick();
// The last frame of the game that has run.
long watch_frame();
// The game has reached its game over (the world froze) or left play.
bool watch_at_end();

// The picture the viewer shows: the game's visible picture with the overlays that are on.
// In full screen the bar and the input display sit beside the playfield; in a window they
// lie over its bottom, faded. out is 640 x 480, as the primary; returns the width shown (640
// in full screen, else visible_width()).
int compose_watch_picture(Surface& out);
// The viewer's state in the dump (only while watching): the frame shown, the game over and
// the boss's entry as far as known, the pause, the speed and the overlays.
void dump_watch_state(StateWriter& w);
// Whether any overlay is on (headless runs start with none, so their pictures are the game's).
bool watch_overlays_on();

}  // namespace nova
