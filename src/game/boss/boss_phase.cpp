// Boss-phase flow.
#include "game/boss/boss_phase.h"

#include "game/boss/boss.h"

namespace nova {

int boss_body_hit_points() { return Boss.hit_points; }

}  // namespace nova
