// The world dump composed of every layer's records: the JSON of --state and the hash of --hash.
#include "app/world_dump.h"

#include "app/watch.h"

#include "audio/sound.h"
#include "core/modes.h"
#include "core/pacing.h"
#include "core/state_dump.h"
#include "frontend/game_data.h"
#include "frontend/title.h"
#include "game/world/world.h"
#include "input/controls.h"
#include "input/replay.h"
#include "render/display.h"

namespace nova {

// What a replay reproduces: the world and the generator. Session values (the mode flags of the
// attract demo, the display, the limiter) stay out, so a recorded game and its playback hash alike.
static void dump_world(StateWriter& w) { dump_world_records(w); }

static void dump_session(StateWriter& w) {
  w.field("GameMode", GameMode);
  w.begin_object("flags");
  w.field("attract_demo", attract_demo);
  w.field("replay_verification", replay_verification);
  w.field("play_setup_pending", play_setup_pending);
  w.field("demo_interrupted", demo_interrupted);
  w.field("picture_pages", picture_pages);
  w.field("clear_pending", clear_pending);
  w.field("replay_available", replay_available);
  w.end_object();
  w.field("title_counter", title_counter);
  w.field("colour_option", colour_option);
  w.field("joystick_used", joystick_used);
  w.field("frame_rate", frame_rate);
  w.field("limiter_display", limiter_display);
  w.field("DisplayMode", DisplayMode);
  dump_replay_session(w);
  dump_game_data_state(w);
  dump_title_state(w);
  dump_audio_state(w);
  w.field("HighScore", HighScore);  // from the score file; the attract demo leaves it alone
  if (watching()) dump_watch_state(w);
}

// Session and world are written side by side into one object with no level between them, so a
// top-level name of dump_session must not occur again at the top level of dump_world.
void dump_state(StateWriter& w) {
  w.begin_object();
  dump_session(w);
  dump_world(w);
  w.end_object();
}

void dump_world_state(StateWriter& w) {
  w.begin_object();
  dump_world(w);
  w.end_object();
}

std::string state_json() {
  StateWriter w(true);
  dump_state(w);
  return w.text() + "\n";
}

// A new writer for each call keeps earlier dumps out of the result. The values are read live from
// the game's globals, so two hashes compare only when taken at the same point of a frame.
std::uint64_t state_hash() {
  StateWriter w(false);
  dump_world_state(w);
  return w.hash();
}

}  // namespace nova
