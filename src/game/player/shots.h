// The ship's shots: volleys of three sub-shots, the muzzle flash and sparks, and the damage query.
#pragma once

#include <array>

#include "render/surface.h"

namespace nova {

constexpr int SHOT_POOL_SIZE = 30;
constexpr int MUZZLE_SPARK_POOL_SIZE = 20;
constexpr int SHOT_DAMAGE_CENTRE = 6;
constexpr int SHOT_DAMAGE_SIDE = 3;

struct SubShot {
  int on = 0;
  float x = 0, y = 0;
};

// One volley: a heavy centre shot and two light side shots. The slot is free while live < 1;
// every removal clears a sub-shot's flag and decrements live, so the two always agree.
struct PlayerShotVolley {
  int live = 0;
  SubShot left, right, centre;
};

struct MuzzleSparkRecord {
  int on = 0;
  float x = 0, y = 0, vx = 0, vy = 0;
  int age = 0;
};

// Emptied by every new game (live and on cleared, nothing else touched).
extern std::array<PlayerShotVolley, SHOT_POOL_SIZE> PlayerShot;
extern std::array<MuzzleSparkRecord, MUZZLE_SPARK_POOL_SIZE> MuzzleSpark;
// Frames the fire button has been held, 0..14; reset by every new game.
extern int shot_fire_timer;

// Half-open overlap of two integer rectangles, as the hit tests of the game use it: rectangles
// that only touch along an edge do not overlap, and an empty rectangle overlaps nothing.
inline bool rects_overlap(const Rect& a, const Rect& b) {
  const int left = a.left > b.left ? a.left : b.left;
  const int right = a.right < b.right ? a.right : b.right;
  const int top = a.top > b.top ? a.top : b.top;
  const int bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
  return left < right && top < bottom;
}

// The box around a record's truncated centre, half_w and half_h to each side.
inline Rect box_around_centre(float x, float y, int half_w, int half_h) {
  const int tx = static_cast<int>(x), ty = static_cast<int>(y);
  return {tx - half_w, ty - half_h, tx + half_w, ty + half_h};
}

// Summed damage of every flying sub-shot that overlaps target (centre 6, side 3); each of them
// is removed and leaves a shot spark. The caller subtracts the result from its hit points.
int shot_damage_in_rect(Rect target);

}  // namespace nova
