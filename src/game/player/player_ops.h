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
void player_hit_by_bullets();
void player_hit_by_enemies();
void update_player_loss();

}  // namespace nova
