// Boss-phase counters and the outcome of the rescue.
#pragma once

namespace nova {

// Reset on entering the boss phase and by every new game.
extern double BossPhaseCounter;
extern double BossTimer;
extern double EndingClock;
extern int RescueState;  // 1 running, 3 boss item delivered, 0 lost

// The boss body's hit points (the play frame checks them before the bullet hits).
int boss_body_hit_points();

}  // namespace nova
