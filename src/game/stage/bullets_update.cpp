// The update-and-draw operations of the eight enemy bullet pools.
#include <algorithm>
#include <cmath>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

constexpr Rect ROUND_BULLET_CELLS[8] = {{144, 0, 160, 16},  {160, 0, 176, 16},  {176, 0, 192, 16},  {192, 0, 208, 16},
                                        {128, 16, 144, 32}, {144, 16, 160, 32}, {160, 16, 176, 32}, {176, 16, 192, 32}};
constexpr Rect POD_BULLET_CELLS[4] = {{64, 192, 80, 208}, {80, 192, 96, 208}, {64, 208, 80, 224}, {80, 208, 96, 224}};
constexpr Rect KIND_BULLET_CELLS[2][8] = {{{0, 224, 16, 240},
                                           {16, 224, 32, 240},
                                           {32, 224, 48, 240},
                                           {48, 224, 64, 240},
                                           {0, 240, 16, 256},
                                           {16, 240, 32, 256},
                                           {32, 240, 48, 256},
                                           {48, 240, 64, 256}},
                                          {{128, 192, 144, 208},
                                           {144, 192, 160, 208},
                                           {160, 192, 176, 208},
                                           {176, 192, 192, 208},
                                           {128, 208, 144, 224},
                                           {144, 208, 160, 224},
                                           {160, 208, 176, 224},
                                           {176, 208, 192, 224}}};
constexpr Rect CARRIER_BOMB_CELLS[4] = {{0, 160, 32, 192}, {32, 160, 64, 192}, {0, 192, 32, 224}, {32, 192, 64, 224}};
constexpr Rect HOMING_BOMB_CELLS[2] = {{64, 224, 80, 256}, {80, 224, 96, 256}};
constexpr Rect RISING_SHOT_CELLS[3] = {{272, 64, 288, 80}, {256, 80, 272, 96}, {272, 80, 288, 96}};

// The bounds of the 16-pixel bullets.
bool outside_small(float x, float y) { return x < -16 || x > 336 || y < -16 || y > 496; }
// The bounds of the 32-pixel bombs.
bool outside_large(float x, float y) { return x < -32 || x > 356 || y < -32 || y > 512; }
// The bounds of the turned quads.
bool outside_turned(float x, float y) { return x < -32 || x > 352 || y < -32 || y > 512; }

// last is the highest valid index, not a count, so 3 suits a table of four cells. A frame already
// past it also lands on 0: with last 3, both 3 and 6 step to 0.
void step_frame(int& frame, int last) {
  if (++frame > last) frame = 0;
}

// Angles of the turned bullets count down and wrap into 0..360.
void turn_back(float& angle, float step) {
  angle -= step;
  if (angle < 0) angle += 360;
}

}  // namespace

void update_draw_round_bullets() {
  const bool step = FrameCounters.cycle6 == 0;
  for (RoundBulletRecord& b : RoundBullet) {
    if (b.active) {
      b.x += b.vx;
      b.y += b.vy;
      if (outside_small(b.x, b.y)) {
        b.active = 0;
      } else {
        blit_sprite_clipped(b.x, b.y, 8, 8, ROUND_BULLET_CELLS[b.frame], COPY_RECT);
      }
    }
    // Free slots step too: the picture phase is shared by the whole pool.
    if (step) step_frame(b.frame, 7);
  }
}

void update_draw_pod_bullets() {
  const bool step = FrameCounters.cycle6 == 0;
  for (PodBulletRecord& b : PodBullet) {
    if (b.active) {
      b.age += 1;
      b.x += b.vx;
      b.y += b.vy;
      if (outside_small(b.x, b.y)) {
        b.active = 0;
      } else {
        // The family's spawner draws a starting frame of 0..7 here too; frames past the four
        // pictures show the picture of frame & 3 until the first wrap.
        blit_sprite_clipped(b.x, b.y, 8, 8, POD_BULLET_CELLS[b.frame & 3], COPY_RECT);
      }
    }
    if (step) step_frame(b.frame, 3);
  }
}

void update_draw_kind_bullets() {
  const bool step = FrameCounters.cycle6 == 0;
  for (KindBulletRecord& b : KindBullet) {
    // Free slots are skipped whole here, so frame advances only while its bullet lives and each
    // bullet keeps its own picture phase.
    if (!b.active) continue;
    b.x += b.vx;
    b.y += b.vy;
    if (outside_small(b.x, b.y)) {
      b.active = 0;
      continue;
    }
    // kind 1 takes row 0 and kind 2 row 1. The clamp keeps other values inside the table: 0 falls
    // to row 0, 3 to row 1.
    const int row = std::clamp(static_cast<int>(b.kind - 1), 0, 1);
    blit_sprite_clipped(b.x, b.y, 8, 8, KIND_BULLET_CELLS[row][b.frame], COPY_RECT);
    if (step) step_frame(b.frame, 7);
  }
}

void update_draw_carrier_bombs() {
  const bool step = FrameCounters.cycle6 == 0;
  for (CarrierBombRecord& b : CarrierBomb) {
    if (b.active) {
      b.x += b.vx;
      b.y += b.vy;
      if (outside_large(b.x, b.y)) {
        b.active = 0;
      } else {
        blit_sprite_clipped(b.x, b.y, 16, 16, CARRIER_BOMB_CELLS[b.frame], COPY_RECT);
      }
    }
    if (step) step_frame(b.frame, 3);
  }
}

void update_draw_homing_bombs() {
  const bool step = FrameCounters.cycle6 == 0;
  for (HomingBombRecord& b : HomingBomb) {
    if (b.active) {
      // It falls faster and faster and drifts under the ship.
      if (b.vy < 3.0f) b.vy = static_cast<float>(b.vy + 0.008);
      // Within one pixel of the ship vx is left alone, so the bomb coasts through and is pulled
      // back on the other side. The speed tests are signed: a bomb moving away is still pushed,
      // and from rest about 500 steps reach the limit of 0.8.
      if (b.x < Player.x - 1 && b.vx < 0.8f) {
        b.vx = static_cast<float>(b.vx + 0.0016);
      } else if (b.x > Player.x + 1 && b.vx > -0.8f) {
        b.vx = static_cast<float>(b.vx - 0.0016);
      }
      b.x += b.vx;
      b.y += b.vy;
      if (outside_large(b.x, b.y)) {
        b.active = 0;
      } else {
        blit_sprite_clipped(b.x, b.y, 8, 16, HOMING_BOMB_CELLS[b.frame], COPY_RECT);
      }
    }
    if (step) b.frame = b.frame ? 0 : 1;
  }
}

void update_draw_rising_shots() {
  const bool step = FrameCounters.cycle6 == 0;
  for (RisingShotRecord& b : RisingShot) {
    if (b.active) {
      b.age += 1;
      if (b.age < 250) {
        // It rises and slows to a stop, then hangs still.
        if (b.vy < 0) {
          b.vy = static_cast<float>(b.vy + 0.01);
          b.y += b.vy;
        }
      } else if (b.age == 250) {
        // A unit direction at where the ship is now.
        const double a = nova::atan2(Player.x - b.x, Player.y - b.y);
        b.vx = static_cast<float>(nova::sin(a));
        b.vy = static_cast<float>(nova::cos(a));
      } else {
        double s = (b.age - 250) * 0.01;
        if (s > 1.6) s = 1.6;
        b.x = static_cast<float>(b.x + b.vx * s);
        b.y = static_cast<float>(b.y + b.vy * s);
      }
      if (b.x < -8 || b.x > 328 || b.y < -96 || b.y > 488) {
        b.active = 0;
      } else {
        blit_sprite_clipped(b.x, b.y, 8, 8, RISING_SHOT_CELLS[b.frame], COPY_RECT);
      }
    }
    if (step) step_frame(b.frame, 2);
  }
}

void update_draw_spinning_shots() {
  static constexpr float CELLS[4][2] = {{0.75f, 0.75f}, {0.875f, 0.75f}, {0.75f, 0.875f}, {0.875f, 0.875f}};
  const bool step = FrameCounters.cycle16 == 0;
  select_texture(TEX_SPRITE03);
  set_render_preset(PRESET_OPAQUE);
  for (SpinningShotRecord& b : SpinningShot) {
    if (b.active) {
      turn_back(b.angle, 4);
      b.x += b.vx;
      b.y += b.vy;
      if (outside_turned(b.x, b.y)) {
        b.active = 0;
      } else {
        const float u = CELLS[b.frame][0], v = CELLS[b.frame][1];
        set_enemy_quad_turned(b.x, b.y, b.angle, TURNED_RADIUS_32, {u, v, u + 0.125f, v + 0.125f});
        draw_quad();
      }
    }
    // Frames 0, 1, 2, 3, 2, 1, 0, ...: the step turns at either end.
    if (step) {
      b.frame += b.frame_step;
      if (b.frame > 2 || b.frame < 1) b.frame_step = -b.frame_step;
    }
  }
}

void update_draw_spinners() {
  select_texture(TEX_SPRITE05);
  set_render_preset(PRESET_OPAQUE);
  for (SpinnerRecord& b : Spinner) {
    if (!b.active) continue;
    turn_back(b.angle, 12);
    b.x += b.vx;
    b.y += b.vy;
    // It corkscrews along its path.
    const double a = deg_to_rad(static_cast<int>(b.angle));
    b.x = static_cast<float>(b.x + nova::cos(a) * 1.6);
    b.y = static_cast<float>(b.y + nova::sin(a) * 1.6);
    if (outside_turned(b.x, b.y)) {
      b.active = 0;
      continue;
    }
    set_enemy_quad_turned(b.x, b.y, b.angle, TURNED_RADIUS_32, {0.875f, 0.0f, 1.0f, 0.125f});
    draw_quad();
  }
}

}  // namespace nova
