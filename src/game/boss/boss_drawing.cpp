// draw_boss: the body, the arms, the head plate, the core and the core piece from the four boss
// pages, tinted and faded together, jittered while the boss shakes, bright while hit.
#include <cmath>
#include <cstdint>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/effects/sprite_drawing.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

struct Cell {
  float u0, v0, u1, v1;
};

constexpr Cell BODY_CELL_0 = {0.375f, 0, 0.875f, 0.75f};
constexpr Cell BODY_CELL_LEFT = {0, 0, 0.5f, 0.75f};  // frames 1 and 3
constexpr Cell BODY_CELL_2 = {0.5f, 0, 1, 0.75f};
constexpr Cell UPPER_ARM_CELL[2] = {{0.125f, 0.625f, 0.25f, 1}, {0, 0.625f, 0.125f, 1}};
constexpr Cell FOREARM_CELL[2] = {{0, 0, 0.375f, 0.75f}, {0.5f, 0, 0.875f, 0.75f}};
constexpr int FOREARM_SLOT[2] = {TEX_DEMOTEX01, TEX_SPRITE03};
constexpr Cell HEAD_CELL = {0.25f, 0, 1, 0.375f};
constexpr Cell CORE_CELL = {0.25f, 0.75f, 0.5f, 1};
constexpr Cell WRECK_CELL = {0, 0.75f, 0.25f, 1};
constexpr double WRECK_RADIUS = 45.254;  // the 64 x 64 piece's half diagonal
constexpr float FOREARM_GONE_Y = 550;    // a falling claw below this takes its forearm away

// What every quad of this frame shares.
struct Look {
  std::uint32_t colour;
  float sx, sy;  // the shake's jitter
};

// Additive while the flash lasts.
void preset_for(int flash) { set_render_preset(flash > 0 ? PRESET_ADD : PRESET_ALPHA); }

using Corners = std::array<BossPoint, 4>;

void put(const Look& look, const Cell& c, const Corners& p) {
  for (int k = 0; k < 4; ++k) {
    QuadBatch[k].sx = p[k].x + look.sx;
    QuadBatch[k].sy = p[k].y + look.sy;
  }
  set_quad_cell(c.u0, c.v0, c.u1, c.v1);
  set_quad_colour(look.colour);
  draw_quad();
}

void put_rect(const Look& look, const Cell& c, float left, float top, float right, float bottom) {
  put(look, c, Corners{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}});
}

// The body hangs from the smoothed position; its lower edge breathes with the spin angle.
void draw_body(const Look& look) {
  const BossState& b = Boss;
  static constexpr int kSlot[4] = {TEX_DEMOTEX01, TEX_BOSSJ, TEX_BOSSJ, TEX_SPRITE03};
  static constexpr Cell kCell[4] = {BODY_CELL_0, BODY_CELL_LEFT, BODY_CELL_2, BODY_CELL_LEFT};
  select_texture(kSlot[b.frame]);
  preset_for(b.flash);
  const double k = nova::cos(deg_to_rad(FrameCounters.spin_angle));
  const double x = b.draw_x, y = b.draw_y;
  put(look, kCell[b.frame],
      Corners{{{static_cast<float>(x - 64 - k), static_cast<float>(y)},
               {static_cast<float>(x + 64 + k), static_cast<float>(y)},
               {static_cast<float>(x + 64 + 6 * k), static_cast<float>(y + 190)},
               {static_cast<float>(x - 64 - 6 * k), static_cast<float>(y + 190)}}});
}

void draw_forearm(const Look& look, int arm) {
  BossArmState& a = BossArm[arm];
  if (a.claw.y >= FOREARM_GONE_Y) return;
  select_texture(FOREARM_SLOT[arm]);
  preset_for(a.flash);
  if (a.flash > 0) a.flash -= 1;
  put(look, FOREARM_CELL[arm], a.forearm_quad);
}

void draw_wreck(const Look& look) {
  BossState& b = Boss;
  const BossWreckState& w = BossWreck;
  select_texture(TEX_DEMOTEX01);
  preset_for(b.flash);
  if (b.flash > 0) b.flash -= 1;
  set_turned_corners(w.x, w.y, static_cast<float>(static_cast<int>(w.rotation)), w.scale + WRECK_RADIUS);
  for (QuadVertex& v : QuadBatch) {
    v.sx += look.sx;
    v.sy += look.sy;
  }
  set_quad_cell(WRECK_CELL.u0, WRECK_CELL.v0, WRECK_CELL.u1, WRECK_CELL.v1);
  set_quad_colour(look.colour);
  draw_quad();
}

}  // namespace

void draw_boss() {
  BossState& b = Boss;
  if (b.alpha == 0) return;  // not yet visible: nothing counts down either
  int a = b.alpha;
  if (BossTimer <= 0) {  // half transparent once the countdown is over
    if (b.fade > 100) b.fade -= 1;
    a = b.fade;
  }
  Look look{(static_cast<std::uint32_t>(a & 0xFF) << 24) | (static_cast<std::uint32_t>(b.tint & 0xFF) * 0x010101u), 0,
            0};
  if (b.shake > 0) {
    b.shake -= 1;
    look.sx = static_cast<float>(rand_float(-3, 3));
    look.sy = static_cast<float>(rand_float(-3, 3));
  }

  draw_body(look);
  select_texture(TEX_SPRITE02);
  for (int arm = 0; arm < 2; ++arm) {
    preset_for(b.flash);
    put(look, UPPER_ARM_CELL[arm], BossArm[arm].upper_quad);
  }
  draw_forearm(look, BOSS_ARM_LEFT);
  draw_forearm(look, BOSS_ARM_RIGHT);
  select_texture(TEX_SPRITE02);
  preset_for(b.flash);
  put_rect(look, HEAD_CELL, b.x - 96, b.y - 64, b.x + 96, b.y + 32);  // the script position
  if (b.hit_points > 0) {
    select_texture(TEX_DEMOTEX01);
    preset_for(b.flash);
    const float cy = (b.core_y + b.y) / 2 - 16;
    put_rect(look, CORE_CELL, b.x - 32, cy - 32, b.x + 32, cy + 32);
  }
  if (EndingClock <= 500) draw_wreck(look);
}

}  // namespace nova
