// The replay viewer's overlays: the position bar, the input display and the hit boxes.
#include "app/watch_overlay.h"

#include "app/watch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "game/boss/boss.h"
#include "game/boss/boss_hits.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/homing_missiles.h"
#include "game/player/player.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "render/text.h"

namespace nova {

namespace {

constexpr std::uint16_t kWhite = rgb565(255, 255, 255);
constexpr std::uint16_t kYellow = rgb565(255, 230, 0);
constexpr std::uint16_t kRed = rgb565(255, 40, 40);
constexpr std::uint16_t kGreen = rgb565(40, 255, 80);
constexpr std::uint16_t kGrey = rgb565(90, 90, 90);
constexpr std::uint16_t kBossMark = rgb565(255, 120, 0);

void put(Surface& s, int x, int y, std::uint16_t c) {
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.at(x, y) = c;
}

void fill(Surface& s, const Rect& r, std::uint16_t c) {
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.height); ++y)
    for (int x = std::max(r.left, 0); x < std::min(r.right, s.width); ++x) s.at(x, y) = c;
}

// Halves every channel: the bar's ground over the playfield.
void darken(Surface& s, const Rect& r) {
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.height); ++y)
    for (int x = std::max(r.left, 0); x < std::min(r.right, s.width); ++x) s.at(x, y) = (s.at(x, y) >> 1) & 0x7BEF;
}

// The outline of a half-open box: its last row and column are right - 1 and bottom - 1.
void outline(Surface& s, const Rect& r, std::uint16_t c) {
  for (int x = r.left; x < r.right; ++x) {
    put(s, x, r.top, c);
    put(s, x, r.bottom - 1, c);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    put(s, r.left, y, c);
    put(s, r.right - 1, y, c);
  }
}

// Every other pixel of the outline: a shots' box that coincides with a body's box shows both.
void dotted_outline(Surface& s, const Rect& r, std::uint16_t c) {
  for (int x = r.left; x < r.right; x += 2) {
    put(s, x, r.top, c);
    put(s, x, r.bottom - 1, c);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    put(s, r.left, y, c);
    put(s, r.right - 1, y, c);
  }
}

Rect shifted(Rect r, int dx) { return {r.left + dx, r.top, r.right + dx, r.bottom}; }

// The two ways the game builds a box: around the truncated centre (the shots' checks), or from
// the centre +- the half sizes with each edge truncated (the ship's checks).
Rect around_truncated(float x, float y, int left, int top, int right, int bottom) {
  const int tx = static_cast<int>(x), ty = static_cast<int>(y);
  return {tx + left, ty + top, tx + right, ty + bottom};
}
Rect edges_truncated(float x, float y, float hw, float hh) {
  return {static_cast<int>(x - hw), static_cast<int>(y - hh), static_cast<int>(x + hw), static_cast<int>(y + hh)};
}

template <typename Pool>
void bullet_boxes(Surface& s, int x0, const Pool& pool, int hw, int hh) {
  for (const auto& b : pool)
    if (b.active)
      outline(s, shifted(edges_truncated(b.x, b.y, static_cast<float>(hw), static_cast<float>(hh)), x0), kRed);
}

// One enemy pool: its box for the shots (green) where the shots can hit it, and its body
// against the ship (red) where it can ram; a gate of 0 means always.
struct EnemyBoxes {
  std::span<Enemy> pool;
  int left, top, right, bottom;  // the shots' box around the truncated centre; 0 0 0 0: none
  int shot_min_age;
  int body_hw, body_hh;  // 0: cannot ram the ship
  int body_min_age;
};

void enemy_boxes(Surface& s, int x0, const EnemyBoxes& e) {
  for (const Enemy& n : e.pool) {
    if (!n.active) continue;
    if (e.body_hw > 0 && (e.body_min_age == 0 || n.age > e.body_min_age))
      outline(s, shifted(edges_truncated(n.x, n.y, static_cast<float>(e.body_hw), static_cast<float>(e.body_hh)), x0),
              kRed);
    if (e.right > e.left && (e.shot_min_age == 0 || n.age > e.shot_min_age))
      dotted_outline(s, shifted(around_truncated(n.x, n.y, e.left, e.top, e.right, e.bottom), x0), kGreen);
  }
}

void stage_enemy_boxes(Surface& s, int x0) {
  EnemyPoolSet& p = EnemyPools;
  const EnemyBoxes table[] = {
      {p.fighter, -8, -8, 8, 8, 0, 8, 8, 0},
      {p.ground_gun, -12, -12, 12, 12, 0, 0, 0, 0},
      {p.carrier, -12, -24, 12, 24, 0, 12, 24, 0},
      {p.carrier_rider, -12, -12, 12, 12, 0, 12, 12, 0},
      {p.low_flier, -8, -8, 8, 8, 140, 8, 8, 140},
      {p.hunter, -8, -8, 8, 16, 0, 16, 16, 0},
      {p.pod_ship, -60, -30, 60, 30, 0, 0, 0, 0},
      {p.drifter, -8, -8, 8, 8, 0, 0, 0, 0},
      {p.box_patrol, -8, -8, 8, 8, 0, 8, 8, 0},
      {p.missile_ship, -32, -32, 32, 32, 0, 32, 32, 0},
      {p.looper, -8, -8, 8, 8, 0, 8, 8, 0},
      {p.spin_turret, -8, -8, 8, 8, 0, 0, 0, 0},
      {p.gunship, -16, -8, 16, 8, 0, 8, 8, 0},
      {p.battleship, -32, -16, 32, 16, 0, 32, 16, 150},
      {p.weaver, -8, -8, 8, 8, 0, 8, 8, 0},
      {p.fader, -8, -8, 8, 8, 250, 10, 10, 250},
      {p.aiming_cruiser, -16, -16, 16, 16, 0, 12, 12, 0},
  };
  for (const EnemyBoxes& e : table) enemy_boxes(s, x0, e);
  // Burst pods can be shot only in their first two frames.
  for (const Enemy& n : p.burst_pod)
    if (n.active && n.frame < 2) dotted_outline(s, shifted(around_truncated(n.x, n.y, -6, -6, 6, 6), x0), kGreen);
}

void boss_boxes(Surface& s, int x0) {
  if (Boss.hit_points > 0) {
    outline(s, shifted(edges_truncated(Boss.x, Boss.y, 64, 32), x0), kRed);
    dotted_outline(s, shifted(boss_body_box(), x0), kGreen);
  }
  for (const BossArmState& arm : BossArm)
    if (arm.hit_points > 0) outline(s, shifted(boss_arm_box(arm), x0), kRed);
  for (const Enemy& d : Drone)
    if (d.active) dotted_outline(s, shifted(around_truncated(d.x, d.y, -8, -8, 8, 8), x0), kGreen);
}

}  // namespace

void draw_hit_boxes(Surface& s, int x0) {
  stage_enemy_boxes(s, x0);
  if (Boss.alpha > 0 || Boss.hit_points > 0) boss_boxes(s, x0);
  bullet_boxes(s, x0, RoundBullet, 4, 4);
  bullet_boxes(s, x0, KindBullet, 4, 4);
  bullet_boxes(s, x0, CarrierBomb, 8, 8);
  bullet_boxes(s, x0, SpinningShot, 12, 12);
  bullet_boxes(s, x0, Spinner, 12, 12);
  bullet_boxes(s, x0, RisingShot, 4, 4);
  bullet_boxes(s, x0, PodBullet, 4, 4);
  bullet_boxes(s, x0, HomingMissile, 3, 3);
  for (const BossBeamRecord& b : BossBeam)
    if (b.active)
      outline(s,
              shifted(Rect{static_cast<int>(b.x - 2), static_cast<int>(b.top + 5), static_cast<int>(b.x + 2),
                           static_cast<int>(b.bottom - 5)},
                      x0),
              kRed);
  bullet_boxes(s, x0, Seeker, 10, 10);
  bullet_boxes(s, x0, HomingBomb, 4, 8);
  bullet_boxes(s, x0, CrossBullet, 4, 4);
  if (Player.life > 0) {
    const int px = static_cast<int>(Player.x), py = static_cast<int>(Player.y);
    outline(s, shifted(Rect{px - 6, py - 8, px + 6, py + 8}, x0), kYellow);
    outline(s, shifted(Rect{px - 4, py - 6, px + 4, py + 6}, x0), kWhite);
  }
}

void draw_input_display(Surface& s, int x, int y, const ControlState& c) {
  // The stick: 3 x 3 cells of 10 pixels, the centre lit when it is not pushed.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const bool lit = c.stick_x == col - 1 && c.stick_y == row - 1;
      const Rect cell{x + col * 11, y + row * 11 + 8, x + col * 11 + 10, y + row * 11 + 18};
      fill(s, cell, lit ? kYellow : kGrey);
    }
  struct Button {
    int held;
    const char* letter;
  };
  const Button buttons[4] = {{c.fire, "C"}, {c.hand, "X"}, {c.hand_down, "S"}, {c.bomb, "Z"}};
  for (int i = 0; i < 4; ++i) {
    const int bx = x + 38 + (i % 2) * 14, by = y + (i / 2) * 22;
    draw_text(s, bx, by, buttons[i].letter, buttons[i].held ? kYellow : kGrey);
    fill(s, Rect{bx, by + 16, bx + 10, by + 20}, buttons[i].held ? kYellow : kGrey);
  }
}

void draw_watch_bar(Surface& s, const Rect& area, const WatchBarInfo& info, bool faded) {
  const Rect ground{area.left - 2, area.top - 20, area.right + 2, area.bottom + 2};
  if (faded) darken(s, ground);
  const int width = area.width();
  const long span = info.last > info.first ? info.last - info.first : 0;
  auto x_of = [&](long frame) {
    if (span == 0) return area.left;
    const long at = std::clamp(frame - info.first, 0L, span);
    return area.left + static_cast<int>(at * (width - 1) / span);
  };
  fill(s, area, kGrey);
  if (span > 0) fill(s, Rect{area.left, area.top, x_of(info.frame) + 1, area.bottom}, kWhite);
  if (info.boss_entry > 0 && span > 0) {
    const int bx = x_of(info.boss_entry);
    fill(s, Rect{bx, area.top - 3, bx + 2, area.bottom + 2}, kBossMark);
  }
  // Above the bar: the speed (or the pause) and the time of the frame, minutes and seconds.
  const long seconds = std::max(0L, info.frame - info.first) / WATCH_FRAMES_PER_SECOND;
  char time[32];
  std::snprintf(time, sizeof time, "%ld:%02ld", seconds / 60, seconds % 60);
  draw_text(s, area.left, area.top - 18, info.paused ? "PAUSE" : info.speed, kYellow);
  const int time_width = static_cast<int>(std::strlen(time)) * TEXT_CELL_WIDTH;
  draw_text(s, area.right - time_width, area.top - 18, time, kWhite);
}

}  // namespace nova
