// The boss and everything of the boss phase that is not a projectile: the body, its two arms,
// the saved pose, the wreck, the arm ribbons, the rescue carrier and the countdown's slide.
#pragma once
#include <array>

#include "render/draw.h"

namespace nova {

class RecordList;

class StateWriter;

// Every record here is set to its entry value by enter_boss_phase before anything reads it, and
// back to its program-start value (all zero) by each new game, so a finished boss phase leaves
// nothing behind in the next game's state. Angles are game degrees, positions playfield pixels.

struct BossState {
  float x = 0, y = 0;            // top centre of the body; the script moves it
  float draw_x = 0, draw_y = 0;  // smoothed copy of x, y that the body is drawn at
  int frame = 0;                 // body animation frame 0..3
  int flash = 0;                 // frames of additive hit flash
  int shake = 0;                 // frames of drawing jitter
  int tint = 0;                  // brightness 0..255 of every boss part
  int alpha = 0;                 // opacity while the countdown runs; 0: not drawn at all
  int fade = 0;                  // opacity after the countdown ran out (sinks to 100)
  int hit_points = 0;
  float core_x = 0, core_y = 0;
  float vx = 0, vy = 0;                // glide windows
  float lunge_vy = 0, lunge_dx = 0;    // the lunge
  float return_vx = 0, return_vy = 0;  // back to the saved pose
  float rise_speed = 0;                // leaving once the countdown ran out
};
extern BossState Boss;

struct BossPoint {
  float x = 0, y = 0;
};

// One ribbon sample: where the elbow and the forearm's tip were.
struct BossRingEntry {
  BossPoint elbow, tip;
};

constexpr int BOSS_RING_ENTRIES = 100;

struct BossArmState {
  float bend = 0;   // direction of the upper arm from the shoulder
  float angle = 0;  // direction of the forearm from the elbow
  int hit_points = 0;
  int flash = 0;
  int trail_on = 0;  // the ribbon behind the forearm is drawn
  int swipe = 0;     // this arm makes the swipe of the return window
  float swing_bend_rate = 0, swing_angle_rate = 0;
  float strike_bend_rate = 0, strike_angle_rate = 0;
  BossPoint shoulder, elbow, claw;  // derived; the claw falls freely once the arm is destroyed
  std::array<BossPoint, 4> upper_quad{}, forearm_quad{};
  std::array<BossRingEntry, BOSS_RING_ENTRIES> ring{};
  int ring_index = 0;
};
constexpr int BOSS_ARM_LEFT = 0;
constexpr int BOSS_ARM_RIGHT = 1;
extern std::array<BossArmState, 2> BossArm;

// Saved once, when the attack cycle first starts; every later cycle returns to it.
struct BossPoseState {
  float x = 0, y = 0;
  std::array<float, 2> bend{}, angle{};
};
extern BossPoseState BossPose;

// The core piece that flies off when the sunken boss breaks up.
struct BossWreckState {
  float x = 0, y = 0, vx = 0, vy = 0, scale = 0, rotation = 0;
};
extern BossWreckState BossWreck;

// The two additive ribbons behind the striking forearms share one strip of pre-transformed
// vertices; only x, y and colour change after the entry sets z 0 and rhw 1.
constexpr int RIBBON_VERTICES = 12;
extern std::array<QuadVertex, RIBBON_VERTICES> RibbonStrip;

// The phase's scenery: the rescue carrier and the countdown display's slide. (The ground scrolls
// with the stage's own accumulator and offset, which carry over from the last page.)
struct BossSceneState {
  float carrier_y = 0;        // the rescue carrier's y: 100 at entry, +0.1 a frame while shown
  float timer_display_x = 0;  // left edge of the countdown: -160 at entry, slides to 0
};
extern BossSceneState BossScene;

// Back to program start (the new game's step for the boss records).
// The boss body's hit points (the play frame checks them before the bullet hits).
inline int boss_body_hit_points() { return Boss.hit_points; }

void reset_boss_records();
void dump_boss_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_boss_records(RecordList& list);

// A new game: no boss projectile or drone, no released item, the countdown and the boss phase's
// counters at their start, and the boss's records cleared.
void reset_boss_phase();

}  // namespace nova
