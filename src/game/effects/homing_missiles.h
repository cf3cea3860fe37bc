// Homing missiles: the launch that the missile ships and the boss phase's charge flashes use.
#pragma once

namespace nova {

// The first free missile slot at (x, y) heading along angle (game degrees); it homes on the
// ship from age home_from to home_to, turning by turn_rate degrees a frame. Nothing happens when
// every slot is busy.
void spawn_homing_missile(float x, float y, float angle, float turn_rate, int turn_dir,
                          int home_from, int home_to, float speed);

}  // namespace nova
