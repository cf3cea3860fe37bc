// The stage clock's landmarks: the frames at which the stage, the pre-boss scene and the boss phase
// meet. Every layer that looks at StageClock for one of them names it from here.
#pragma once

namespace nova {

// The pre-boss scene runs from its first frame to the stage's last.
constexpr double PREBOSS_SCENE_FIRST = 36000;
// From here the sixth ground page shows the pre-boss scene's monitor.
constexpr double MONITOR_PICTURE_CLOCK = 36250;
// The stage's last frame; a boss practice starts its game here.
constexpr double LAST_STAGE_CLOCK = 41150;
// The boss-phase switch runs when the clock reaches this frame.
constexpr double BOSS_SWITCH_CLOCK = 41151;
// Up to this clock a replay record is timed by StageClock, after it by BossPhaseCounter.
constexpr double REPLAY_STAGE_TIME_LAST = 42900;
// The boss phase holds the clock here.
constexpr double BOSS_PHASE_CLOCK = 43000;

}  // namespace nova
