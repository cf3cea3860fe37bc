// The world dump composed of every layer's records: the JSON of --state and the hash of --hash.
#include "app/world_dump.h"

#include "audio/sound.h"
#include "core/modes.h"
#include "core/pacing.h"
#include "core/practice.h"
#include "core/random.h"
#include "core/state_dump.h"
#include "frontend/game_data.h"
#include "frontend/title.h"
#include "game/boss/boss.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/released_items.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/player/blast_rings.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/preboss_cutscene.h"
#include "game/player/score.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/timeline.h"
#include "input/controls.h"
#include "input/replay.h"
#include "render/display.h"

namespace nova {

// What a replay reproduces: the world and the generator. Session values (the mode flags of the
// attract demo, the display, the limiter) stay out, so a recorded game and its playback hash alike.
static void dump_world(StateWriter& w) {
  w.field("StageClock", StageClock);
  w.field("boss_phase", boss_phase);
  w.field("world_frozen", world_frozen);
  const FrameCounterSet& c = FrameCounters;
  w.begin_object("FrameCounters");
  w.field("cycle2", c.cycle2);
  w.field("cycle3", c.cycle3);
  w.field("cycle6", c.cycle6);
  w.field("cycle11", c.cycle11);
  w.field("cycle16", c.cycle16);
  w.field("cycle26", c.cycle26);
  w.field("cycle51", c.cycle51);
  w.field("cycle101", c.cycle101);
  w.field("spin_angle", c.spin_angle);
  w.field("pulse", c.pulse);
  w.field("pulse_direction", c.pulse_direction);
  w.end_object();
  w.field("random_state", random_state());
  w.field("ReplaySeed", ReplaySeed);
  w.begin_object("ControlWord");
  w.field("stick_x", ControlWord.stick_x);
  w.field("stick_y", ControlWord.stick_y);
  w.field("fire", ControlWord.fire);
  w.field("hand", ControlWord.hand);
  w.field("bomb", ControlWord.bomb);
  w.field("hand_down", ControlWord.hand_down);
  w.end_object();
  dump_replay_state(w);
  dump_timeline_state(w);
  dump_enemy_state(w);
  dump_bullets_state(w);
  dump_explosions_state(w);
  dump_particles_state(w);
  dump_player_state(w);
  dump_blast_ring_state(w);
  dump_loss_state(w);
  dump_hand_state(w);
  dump_bomb_state(w);
  dump_homing_missile_state(w);
  dump_boss_state(w);
  dump_boss_projectile_state(w);
  dump_released_item_state(w);
  dump_preboss_cutscene_state(w);
  w.begin_object("practice");
  w.field("immune", Practice.immune);
  w.field("boss", Practice.boss);
  // Only when asked for: the hash of every other game stays what it was.
  if (Practice.from) w.field("from", Practice.from);
  w.end_object();
}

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
}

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

std::uint64_t state_hash() {
  StateWriter w(false);
  dump_world_state(w);
  return w.hash();
}

}  // namespace nova
