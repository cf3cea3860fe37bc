// Boss-phase counters.
#include "game/boss/boss_phase.h"

namespace nova {

double BossPhaseCounter = 0;
double BossTimer = 0;
double EndingClock = 0;
int RescueState = 1;

int boss_body_hit_points() { return 0; }

}  // namespace nova
