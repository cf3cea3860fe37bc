// Boss-phase flow.
#include "game/boss/boss_phase.h"

namespace nova {

int boss_body_hit_points() { return 0; }

}  // namespace nova
