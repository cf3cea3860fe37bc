// Every painter of a cell; the table of cells names which one paints each rectangle.
#pragma once
#include "cells.h"
#include "image.h"

namespace nova::assets {

// Player ship, hand and bomb (paint_player.cpp).
void paint_ship(Image&, const Cell&);  // frame 0 level, 1 banking right, 2 banking left
void paint_flame(Image&, const Cell&);
void paint_long_flame(Image&, const Cell&);
void paint_aim_arrow(Image&, const Cell&);
void paint_hand(Image&, const Cell&);  // flying fist, facing its top edge
void paint_hand_home(Image&, const Cell&);
void paint_chain_link(Image&, const Cell&);
void paint_wrecked_ship(Image&, const Cell&);
void paint_bomb_body(Image&, const Cell&);
void paint_launch_flash(Image&, const Cell&);

// Glows, fire, smoke and flashes (paint_effects.cpp, paint_glows.cpp).
void paint_explosion(Image&, const Cell&);
void paint_wreck_fire(Image&, const Cell&);
void paint_smoke_puff(Image&, const Cell&);  // dark smoke; variant 1 light bomb smoke
void paint_loss_flash(Image&, const Cell&);
void paint_blast_ring(Image&, const Cell&);
void paint_burst_pod(Image&, const Cell&);
void paint_missile_head(Image&, const Cell&);
void paint_missile_trail(Image&, const Cell&);
void paint_item_burst(Image&, const Cell&);
void paint_hurt_flash(Image&, const Cell&);
void paint_cloud(Image&, const Cell&);
void paint_boss_beam(Image&, const Cell&);
void paint_charge_glow(Image&, const Cell&);
void paint_hunter_exhaust(Image&, const Cell&);
void paint_large_explosion(Image&, const Cell&);
void paint_boss_spark(Image&, const Cell&);
void paint_star_flare(Image&, const Cell&);  // cut-scene spark
void paint_light_beam(Image&, const Cell&);
void paint_mote(Image&, const Cell&);
void paint_engine_glow(Image&, const Cell&);
void paint_charge_flash(Image&, const Cell&);
void paint_seeker_glow(Image&, const Cell&);

// Enemies (paint_enemies.cpp, paint_heavies.cpp).
void paint_fighter(Image&, const Cell&);  // frame 0..4: hard left .. hard right bank
void paint_ground_gun(Image&, const Cell&);
void paint_low_flier(Image&, const Cell&);
void paint_drifter(Image&, const Cell&);
void paint_box_body(Image&, const Cell&);
void paint_box_rotor(Image&, const Cell&);
void paint_missile_hull(Image&, const Cell&);
void paint_missile_wings(Image&, const Cell&);
void paint_looper_body(Image&, const Cell&);
void paint_looper_glow(Image&, const Cell&);
void paint_turret_base(Image&, const Cell&);
void paint_turret_gun(Image&, const Cell&);
void paint_gunship(Image&, const Cell&);
void paint_battleship_deck(Image&, const Cell&);
void paint_battleship_hull(Image&, const Cell&);  // variant 0 left half, 1 right half
void paint_weaver(Image&, const Cell&);
void paint_fader_square(Image&, const Cell&);
void paint_fader_spin(Image&, const Cell&);
void paint_cruiser_hull(Image&, const Cell&);
void paint_cruiser_turret(Image&, const Cell&);
void paint_hunter(Image&, const Cell&);  // frame k faces 45 k degrees clockwise from up
void paint_spinning_shot(Image&, const Cell&);
void paint_pod_ship(Image&, const Cell&);
void paint_spinner(Image&, const Cell&);
void paint_drone(Image&, const Cell&);
void paint_seeker_blade(Image&, const Cell&);
void paint_rescue_carrier(Image&, const Cell&);
void paint_waiting_item(Image&, const Cell&);
void paint_carrier(Image&, const Cell&);
void paint_rider(Image&, const Cell&);

// Small sprites of the sprite sheet (paint_sheet.cpp).
void paint_sub_shot(Image&, const Cell&);  // variant 0 left, 1 right, 2 centre
void paint_muzzle_flash(Image&, const Cell&);
void paint_muzzle_spark(Image&, const Cell&);
void paint_round_bullet(Image&, const Cell&);
void paint_pod_bullet(Image&, const Cell&);
void paint_kind_bullet(Image&, const Cell&);  // variant 1 or 2
void paint_carrier_bomb(Image&, const Cell&);
void paint_homing_bomb(Image&, const Cell&);
void paint_rising_shot(Image&, const Cell&);
void paint_cross_bullet(Image&, const Cell&);
void paint_debris(Image&, const Cell&);
void paint_shot_spark(Image&, const Cell&);
void paint_item(Image&, const Cell&);        // variant: item kind 0..14
void paint_cargo_icon(Image&, const Cell&);  // variant: cargo kind 1..3
void paint_marker(Image&, const Cell&);
void paint_released_item(Image&, const Cell&);  // variant: released kind 0..12

// Text and panels (paint_hud.cpp).
void paint_hud_digit(Image&, const Cell&);
void paint_panel_label(Image&, const Cell&);  // variant 0 A, 1 B, 2 C
void paint_chain_digit(Image&, const Cell&);
void paint_chain_label(Image&, const Cell&);
void paint_cargo_label(Image&, const Cell&);
void paint_demo_label(Image&, const Cell&);  // variant: replay source 0 or 1
void paint_input_icon(Image&, const Cell&);  // variant 0 keyboard, 1 joystick
void paint_corner_plate(Image&, const Cell&);
void paint_timer_digit(Image&, const Cell&);
void paint_timer_label(Image&, const Cell&);
void paint_life_plate(Image&, const Cell&);
void paint_life_icon(Image&, const Cell&);
void paint_title_plate(Image&, const Cell&);
void paint_game_over(Image&, const Cell&);  // variant 0 lost, 1 rescued
void paint_continue_prompt(Image&, const Cell&);
void paint_monitor_line(Image&, const Cell&);  // variant: line 0..5
void paint_menu_item(Image&, const Cell&);     // variant 0 start, 1 pictures
void paint_title_label(Image&, const Cell&);
void paint_caption(Image&, const Cell&);  // variant: caption 0..12

// The boss (paint_boss.cpp).
void paint_boss_body(Image&, const Cell&);       // frame 0..3
void paint_boss_forearm(Image&, const Cell&);    // variant 0 left, 1 right
void paint_boss_upper_arm(Image&, const Cell&);  // variant 0 left, 1 right
void paint_boss_head(Image&, const Cell&);
void paint_boss_core(Image&, const Cell&);
void paint_boss_wreck(Image&, const Cell&);

// Ground pictures and the far object (backgrounds.cpp).
void paint_ground(Image&, const Cell&);  // variant: picture 1..13 (b01..b13)
void paint_far_object(Image&, const Cell&);

// The pre-boss scene (cutscene.cpp).
void paint_mothership(Image&, const Cell&);
void paint_monitor_picture(Image&, const Cell&);  // variant 0 or 1
void paint_figure(Image&, const Cell&);           // frame 0..39
void paint_boss_portrait(Image&, const Cell&);

// Title and picture pages (gallery.cpp).
void paint_title_picture(Image&, const Cell&);
void paint_gallery_page(Image&, const Cell&);  // variant: page 0..15

}  // namespace nova::assets
