// The pieces the boss phase's damage checks share: the hit boxes of the body, the arms and the
// small targets, the moment the boss can be hurt, and the destruction of the body and of a drone.
#pragma once
#include "game/player/shots.h"
#include "render/surface.h"

namespace nova {

struct Enemy;
struct BossArmState;

// BossPhaseCounter from which shots, the bomb and the hand hurt the boss (it is out of reach
// while it arrives), and from which the ship can touch it.
constexpr double BOSS_VULNERABLE_FROM = 4385;
constexpr double BOSS_TOUCHABLE_FROM = 4500;

constexpr int BOSS_ARM_SCORE = 15000;

bool boss_in_reach();

// The body for shots, the bomb and the hand: the truncated top centre -64..+64 by -32..+32.
Rect boss_body_box();
// The 64 x 64 square around the middle of an arm's forearm.
Rect boss_arm_box(const BossArmState& arm);

// Both arms fall with the body; 20000 points and 1000 more for every life unit above the first.
// The caller returns at once: nothing after the body is tested in that frame.
void destroy_boss_body();
// A drone destroyed by shots, the bomb or the hand: its score, its explosion.
void destroy_drone(Enemy& drone, int explosion_size);

// The trigger idiom without tuning: the channel keeps its last frequency and pan.
void trigger_untuned_sound(int channel);

}  // namespace nova
