// start_new_game: the whole play world back to its starting state. Each subsystem sets its own
// records; the order is the new game's, and its last step seeds the random generator.
#include "core/modes.h"
#include "core/random.h"
#include "game/boss/boss.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/preboss/preboss_cutscene.h"
#include "game/scenery/scenery.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/timeline.h"
#include "game/world/world.h"
#include "input/controls.h"
#include "input/replay.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// A real game takes a new seed from the clock; the attract demo reads its replay again, which
// gives it the recorded seed and control log.
void seed_the_game() {
  if (!attract_demo) {
    joystick_used = 0;
    replay_source = 0;
    start_replay_log();
    ReplaySeed = new_game_seed();
  } else {
    if (replay_source == 0) {
      load_replay();
    } else {
      load_demo_replay();
    }
    start_replay_log();
  }
  seed_random(static_cast<std::uint32_t>(ReplaySeed));
}

}  // namespace

// The records of different subsystems never overlap and nothing here reads what another step
// set, but for the hand (it starts at the ship) and the practice start (it runs on from the new
// game); nothing here draws a number, so the first draw of a game is its first play frame's.
void start_new_game() {
  reset_stage_timeline();
  clear_controls();
  place_ship_for_new_game();
  start_scenery();
  start_modes_for_new_game();
  empty_enemy_pools();
  reset_quad_batch();
  reset_preboss_cutscene();
  ready_hand_for_new_game();
  empty_effect_pools();
  empty_enemy_bullets();
  empty_items();
  reset_boss_phase();
  empty_player_shots();
  disarm_bomb();
  select_texture(TEX_BGTEX1);
  set_render_preset(PRESET_OPAQUE);
  reset_loss_sequence();
  reset_panel();
  begin_practice_game();
  seed_the_game();
}

}  // namespace nova
