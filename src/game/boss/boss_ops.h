// Operations of the boss phase called by the play frame.
#pragma once

namespace nova {

// The steps of the boss phase hand results to one another through shared records such as Boss,
// BossArm and Drone, so call order matters: update_boss, for instance, reacts to hit points the
// strikes have lowered.
void enter_boss_phase();
void update_boss();
void scroll_boss_background();
void release_delivered_items(int all);
void update_draw_drones();
void draw_arm_trails();
void draw_boss();
void update_draw_boss_beams();
void update_draw_charge_flashes();
void update_draw_seekers();
void update_draw_cross_bullets();
void run_rescue_sequence();
void damage_drones_by_shots();
void damage_cross_bullets_by_shots();
void shots_strike_boss();
void bomb_strike_boss_phase();
void hand_strike_boss_phase();
void collide_player_with_boss();
void hand_grab_boss_item();
void draw_boss_phase_fade();
void draw_boss_timer();

}  // namespace nova
