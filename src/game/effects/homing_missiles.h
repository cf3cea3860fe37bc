// Homing missiles: the spawner the missile ships and the boss's charge flashes launch them with.
#pragma once

namespace nova {

// Takes the first free slot (nothing when all are in use). Angles are game degrees; the
// missile homes on the ship from age home_from to home_to.
void spawn_homing_missile(float x, float y, float angle, float turn_rate, int turn_dir,
                          int home_from, int home_to, float speed);

}  // namespace nova
