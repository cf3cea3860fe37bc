// Boss-phase flow: the counters (kept with the shared mode state) and the boss body's hit points.
#pragma once

#include "core/modes.h"

namespace nova {

// The boss body's hit points (the play frame checks them before the bullet hits).
int boss_body_hit_points();

}  // namespace nova
