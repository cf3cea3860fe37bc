// The boss's attack cycle as data: the windows of T with their actions, and the schedules of the
// angular rates of the swing and the two strikes.
#include "game/boss/boss_script.h"

namespace nova {

namespace {

constexpr double NO_END = 1e9;

}  // namespace

// T runs 4385..9000 and starts again at 4385 while the countdown lasts; windows written
// "a < T" in the script begin at a + 1 here.
const std::array<AttackRow, 16> ATTACK_TABLE = {{
    {4386, 4650, boss_open_arms},         // 4385 < T < 4650
    {4650, 5500, boss_charge_volleys},    // bends held, charge flashes
    {5500, 6000, boss_swing},             // both arms swing, aimed shots
    {6000, 6360, boss_twin_flashes},      // spiral volleys
    {6360, 6650, boss_glide},             // up to the top left
    {6650, 7450, boss_sway},              // sways across, beams fall
    {6000, 6700, boss_weave_bends},       // overlaps the three rows above
    {6700, 7200, boss_left_strike},       // seekers from the left arm
    {7000, 7500, boss_right_strike},      // seekers from the right arm
    {7500, 8000, boss_rear_up},           // drones
    {8000, 8500, boss_lunge},             // dives at the ship
    {8250, 9000, boss_return_and_swipe},  // back to the pose, one arm may swipe
    {0, NO_END, boss_sparks_after_time},  // any T, once the countdown is over
    {9000, 9001, boss_restart_cycle},     // T = 9000
    {9001, NO_END, boss_rise},            // T > 9000
    {9300, 9301, boss_give_up},           // T = 9300
}};

namespace {

// Swing, 5500 <= T < 6000; the right arm mirrors the left.
constexpr RateStep kSwingBendLeft[] = {
    {5500, 5650, RATE_ADD, -0.02, 0, false},
    {5650, 5700, RATE_ADD, +0.06, 0, false},
    {5800, 5850, RATE_ADD, -0.04, 0, false},
    {5875, 6000, RATE_ZERO, 0, 0, false},
};
constexpr RateStep kSwingAngleLeft[] = {
    {5500, 5600, RATE_ADD, +0.02, 0, false}, {5600, 5655, RATE_ADD, -0.08, 0, false},
    {5676, 5725, RATE_ADD, +0.08, 0, false},  // 5675 < T < 5725
    {5861, 5885, RATE_ADD, -0.08, 0, false},  // 5860 < T < 5885
    {5941, 6000, RATE_ZERO, 0, 0, false},     // T > 5940
};
constexpr RateStep kSwingBendRight[] = {
    {5500, 5650, RATE_ADD, +0.02, 0, false},
    {5650, 5700, RATE_ADD, -0.06, 0, false},
    {5800, 5850, RATE_ADD, +0.04, 0, false},
    {5875, 6000, RATE_ZERO, 0, 0, false},
};
constexpr RateStep kSwingAngleRight[] = {
    {5500, 5600, RATE_ADD, -0.02, 0, false}, {5600, 5655, RATE_ADD, +0.08, 0, false},
    {5676, 5725, RATE_ADD, -0.08, 0, false}, {5861, 5885, RATE_ADD, +0.08, 0, false},
    {5941, 6000, RATE_ZERO, 0, 0, false},
};

// Left strike, 6700 <= T < 7200; the right one, 300 frames later, mirrors it.
constexpr RateStep kStrikeBendLeft[] = {
    {6700, 6850, RATE_ADD, -0.02, 0, false},     {6850, 6890, RATE_ADD, +0.048, 0, false},
    {6890, 6940, RATE_ADD, +0.04, 0, false},     {6980, 7040, RATE_ADD, -0.04, 0, false},
    {7040, 7100, RATE_SETTLE, -0.4, 225, false},
};
constexpr RateStep kStrikeAngleLeft[] = {
    {6700, 6800, RATE_ADD, +0.02, 0, false},    {6800, 6850, RATE_ADD, -0.12, 0, false},
    {6865, 6915, RATE_ADD, +0.14, 0, false},    {7005, 7050, RATE_ADD, -0.1, 0, false},
    {7050, 7200, RATE_SETTLE, -0.8, 190, true},
};
constexpr RateStep kStrikeBendRight[] = {
    {7000, 7150, RATE_ADD, +0.02, 0, false},     {7150, 7190, RATE_ADD, -0.048, 0, false},
    {7190, 7240, RATE_ADD, -0.04, 0, false},     {7280, 7340, RATE_ADD, +0.04, 0, false},
    {7340, 7400, RATE_SETTLE, +0.4, 135, false},
};
constexpr RateStep kStrikeAngleRight[] = {
    {7000, 7100, RATE_ADD, -0.02, 0, false},    {7100, 7150, RATE_ADD, +0.12, 0, false},
    {7165, 7215, RATE_ADD, -0.14, 0, false},    {7305, 7350, RATE_ADD, +0.1, 0, false},
    {7350, 7500, RATE_SETTLE, +0.8, 170, true},
};

}  // namespace

const std::array<RateSchedule, 2> SWING_BEND_SCHEDULE = {kSwingBendLeft, kSwingBendRight};
const std::array<RateSchedule, 2> SWING_ANGLE_SCHEDULE = {kSwingAngleLeft, kSwingAngleRight};
const std::array<RateSchedule, 2> STRIKE_BEND_SCHEDULE = {kStrikeBendLeft, kStrikeBendRight};
const std::array<RateSchedule, 2> STRIKE_ANGLE_SCHEDULE = {kStrikeAngleLeft, kStrikeAngleRight};

}  // namespace nova
