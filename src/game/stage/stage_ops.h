// Operations of the stage subsystem called by the play frame.
#pragma once

namespace nova {

void run_stage_timeline();

// Moving and drawing are one pass. The pod ship, spin turret and weaver passes raise age and
// fire_clock on every call, so a second call in a frame would double their pace.
void update_draw_spin_turrets();
void update_draw_ground_guns();
void update_draw_pod_ships();
void update_draw_hunters();
void update_draw_drifters();
void update_draw_fighters();
void update_draw_carriers();
void update_draw_low_fliers();
void update_draw_low_fliers_entering();
void update_draw_box_patrols();
void update_draw_missile_ships();
void update_draw_loopers();
void update_draw_gunships();
void update_draw_battleships();
void update_draw_weavers();
void update_draw_faders();
void update_draw_aiming_cruisers();
void update_draw_burst_pods();

void update_draw_kind_bullets();
void update_draw_pod_bullets();
void update_draw_homing_bombs();
void update_draw_round_bullets();
void update_draw_carrier_bombs();
void update_draw_spinning_shots();
void update_draw_rising_shots();
void update_draw_spinners();

void damage_homing_bombs();
void damage_kind_bullets();
void damage_burst_pods();
void damage_fighters();
void damage_ground_guns();
void damage_carriers();
void damage_low_fliers();
void damage_hunters();
void damage_pod_ships();
void damage_drifters();
void damage_box_patrols();
void damage_missile_ships();
void damage_loopers();
void damage_spin_turrets();
void damage_gunships();
void damage_battleships();
void damage_weavers();
void damage_faders();
void damage_aiming_cruisers();

}  // namespace nova
