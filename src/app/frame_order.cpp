// The mode machine and the fixed order of work of every title and play frame.
#include "app/frame_order.h"
#include "game/world/world.h"

#include "audio/music.h"
#include "core/modes.h"
#include "core/stage_clock.h"
#include "frontend/title.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/effects/effects_ops.h"
#include "game/ending/ending_ops.h"
#include "game/panel/panel_ops.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "game/preboss/preboss_ops.h"
#include "game/scenery/scenery_ops.h"
#include "game/stage/stage_ops.h"
#include "input/controls.h"
#include "render/display.h"
#include "render/draw.h"
#include "render/gfx.h"
#include "render/limiter_text.h"

namespace nova {

void init_globals() {
  DisplayMode = DISPLAY_FULLSCREEN;
  GameMode = MODE_TITLE;
  play_setup_pending = 0;
  clear_pending = 0;
  FrameCounters.cycle2 = 0;
  FrameCounters.cycle6 = 0;
  StageClock = 0;
  world_frozen = 0;
  colour_option = 1;
  reset_title_state();
  picture_pages = 0;
  attract_demo = 0;
  title_counter = 0;
  demo_interrupted = 0;
  reset_quad_batch();
}

// Rebuilds nothing itself: the display objects are released here and made anew by begin_play at
// the top of the next play frame. attract_demo must be set by then, because begin_play reads it to
// leave the music alone.
static void start_attract_demo() {
  title_counter = 0;
  attract_demo = 1;
  picture_pages = 0;
  fire_hold = stick_hold = 0;
  play_setup_pending = 1;
  release_display_objects();
  GameMode = MODE_PLAY;
}

void run_title_frame() {
  read_controls();
  advance_frame_counters();
  title_counter += 1;
  // The counter has already advanced this frame, so counting from 0 the demo starts on the 6500th
  // title frame. Without a replay the counter simply keeps rising past that mark.
  if (!attract_demo && title_counter >= 6500 && replay_available) {
    start_attract_demo();  // this frame draws nothing
    return;
  }
  if (DisplayMode == DISPLAY_WINDOWED) update_window_origin();
  begin_scene();
  if (clear_pending) {
    clear_pending = 0;
    clear_screen();
  }
  if (picture_pages) {
    run_picture_pages();
  } else {
    run_title_screen();
  }
  end_scene();
  present_frame();
  clear_back_buffer();
  draw_limiter_text();
}

// Called every frame with boss_phase 0, in this exact order: the calls both update and draw,
// so the order is also the layering and decides which positions each collision sees.
static void run_stage_branch() {
  script_player_motion();
  run_stage_timeline();
  move_player();
  scroll_background();
  play_preboss_cutscene();
  update_draw_spin_turrets();
  update_draw_items();
  update_draw_ground_guns();
  update_draw_pod_ships();
  update_draw_hunters();
  update_draw_drifters();
  update_draw_item_bursts();
  update_draw_fighters();
  update_draw_carriers();
  update_draw_low_fliers();
  update_draw_box_patrols();
  update_draw_missile_ships();
  update_draw_loopers();
  update_draw_gunships();
  update_draw_battleships();
  update_draw_weavers();
  update_draw_faders();
  update_draw_aiming_cruisers();
  update_hand();
  update_player_shots();
  draw_player();
  draw_hurt_flash();
  update_draw_kind_bullets();
  update_draw_pod_bullets();
  update_draw_homing_bombs();
  update_draw_round_bullets();
  update_draw_carrier_bombs();
  update_draw_spinning_shots();
  update_draw_rising_shots();
  update_draw_burst_pods();
  update_draw_homing_missiles();
  update_draw_spinners();
  damage_homing_bombs();
  damage_kind_bullets();
  damage_burst_pods();
  damage_fighters();
  damage_ground_guns();
  damage_carriers();
  damage_low_fliers();
  damage_hunters();
  damage_pod_ships();
  damage_drifters();
  damage_box_patrols();
  damage_missile_ships();
  damage_loopers();
  damage_spin_turrets();
  damage_gunships();
  damage_battleships();
  damage_weavers();
  damage_faders();
  damage_aiming_cruisers();
  bomb_strike();
  hand_strike_enemies();
  hand_grab_items();
  player_hit_by_bullets();
  player_hit_by_enemies();
  update_draw_debris();
  update_draw_sparks();
  if (Player.life <= 0 && LossTimer < 380) update_player_loss();
  draw_blast_rings();
  update_draw_explosions();
  update_bomb();
  update_clouds();
  aim_hand();
  update_draw_low_fliers_entering();
  if (StageClock < 870) draw_stage_intro();
  flash_screen();
  draw_chain_bonus();
}

// Called every frame with boss_phase 1, in this exact order.
static void run_boss_branch() {
  if (StageClock > BOSS_PHASE_CLOCK) StageClock = BOSS_PHASE_CLOCK;
  if (BossPhaseCounter < 45000) BossPhaseCounter += 1;
  if (BossTimer >= 0) BossTimer -= 1;

  move_player();
  update_boss();
  scroll_boss_background();
  release_delivered_items(0);
  update_draw_items();
  update_draw_item_bursts();
  update_draw_drones();
  draw_arm_trails();
  draw_boss();
  update_draw_smoke();
  update_draw_boss_sparks();
  update_hand();
  update_player_shots();
  draw_player();
  draw_hurt_flash();
  update_draw_round_bullets();
  update_draw_kind_bullets();
  update_draw_boss_beams();
  update_draw_charge_flashes();
  update_draw_homing_missiles();
  update_draw_seekers();
  update_draw_cross_bullets();
  run_rescue_sequence();

  if (BossTimer > 0) {
    damage_drones_by_shots();
    damage_kind_bullets();
    damage_cross_bullets_by_shots();
    shots_strike_boss();
    bomb_strike_boss_phase();
    hand_strike_boss_phase();
    if (boss_body_hit_points() > 0) player_hit_by_bullets();
    collide_player_with_boss();
  }

  hand_grab_boss_item();
  update_draw_debris();
  update_draw_sparks();

  // With no life left and a finished rescue the loss sequence advances twice per frame.
  if (Player.life <= 0 && LossTimer < 380) update_player_loss();
  if (LossTimer < 380 && (RescueState == 0 || RescueState == 3)) update_player_loss();

  update_draw_explosions();
  draw_blast_rings();
  update_draw_large_explosions();
  update_bomb();
  aim_hand();
  flash_screen();
  release_delivered_items(1);
  draw_boss_phase_fade();
  draw_chain_bonus();
  draw_boss_timer();
}

void run_play_frame() {
  if (play_setup_pending) begin_play();
  read_controls();
  if (DisplayMode == DISPLAY_WINDOWED) update_window_origin();
  begin_scene();
  if (Player.life > 0 && LossTimer < 300) StageClock += 1;
  update_scroll_speed();
  if (clear_pending) {
    clear_pending = 0;
    clear_screen();
  } else if (DisplayMode == DISPLAY_FULLSCREEN && StageClock < 10) {
    clear_back_buffer();
    clear_screen();
  }
  advance_frame_counters();
  if (!world_frozen) {
    if (boss_phase) {
      run_boss_branch();
    } else {
      run_stage_branch();
    }
  }
  if (LossTimer > 300) update_game_over();
  if (GameMode == MODE_PLAY) {
    draw_hud();
    if (attract_demo) draw_demo_overlay();
  }
  if (GameMode == MODE_PLAY && attract_demo && LossTimer > 200 && !replay_verification) {
    end_play();
  } else if (GameMode == MODE_PLAY && demo_interrupted) {
    demo_interrupted = 0;
    end_play();
  }
  if (StageClock == BOSS_SWITCH_CLOCK && !boss_phase) {  // once: a lost ship holds the clock there
    enter_boss_phase();
    flash_playfield_white();
  }
  if (GameMode == MODE_PLAY) {
    end_scene();
    present_frame();
    clear_back_buffer();
  }
  draw_limiter_text();
}

void begin_play() {
  release_display_objects();
  set_display_mode();
  create_3d_device();
  create_play_surface_set();
  if (DisplayMode == DISPLAY_WINDOWED) {
    restore_window_position();
  } else {
    clear_pending = 1;
  }
  if (!attract_demo) {
    stop_music();
    play_music("SOUND\\sht.mid");
  }
  reload_play_pictures(play_pictures_now());
  start_new_game();
  clear_screen();
  clear_pending = 1;
}

// Needs an open scene, since it calls end_scene before the display objects are released. Zeroing
// title_counter at the end makes the attract demo wait its full time again.
void end_play() {
  RescueState = 1;
  attract_demo = 0;
  EndingClock = 0;
  BossPhaseCounter = 0;
  play_setup_pending = 0;
  boss_phase = 0;
  StageClock = 0;
  end_scene();
  release_display_objects();
  GameMode = MODE_TITLE;
  set_display_mode();
  create_3d_device();
  create_title_surface_set();
  load_title_pictures();
  if (DisplayMode == DISPLAY_WINDOWED) {
    restore_window_position();
    update_window_origin();
  } else {
    clear_pending = 1;
  }
  title_counter = 0;
}

}  // namespace nova
