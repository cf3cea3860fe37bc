// Operations of the player subsystem called by the play frame.
#pragma once

namespace nova {

void script_player_motion();
void move_player();
void draw_player();
void draw_hurt_flash();
void update_player_shots();
void update_hand();
void aim_hand();
void hand_strike_enemies();
void hand_grab_items();
void bomb_strike();
void update_bomb();
void draw_blast_rings();
// Whether anything can hurt the ship now (alive, not flashing from a hit, no bomb running, not
// an immune practice), and one hit: the sound, 3 life units and the hurt flash (no debris: the
// callers differ there). Every operation that hurts the ship goes through the two.
bool ship_can_be_hit();
void take_ship_hit();
void player_hit_by_bullets();
void player_hit_by_enemies();
void update_player_loss();
void update_game_over();
void update_scroll_speed();
void scroll_background();
// The scroll and the far object without drawing: what scroll_background moves in a frame.
void advance_scroll();
void update_clouds();
void draw_stage_intro();
void play_preboss_cutscene();
void flash_screen();
void draw_chain_bonus();
void draw_hud();
void draw_demo_overlay();

}  // namespace nova
