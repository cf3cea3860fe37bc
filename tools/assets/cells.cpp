// The table of cells: every rectangle the game draws from, its use, how it is drawn, its painter.
#include "cells.h"

#include <algorithm>
#include <cmath>

#include "painters.h"

namespace nova::assets {

// Builds the list of rectangles the game's pictures are made of and answers lookups in it. One
// function per group of pictures feeds a shared Builder, which fills in names and frame numbers
// and drops repeats. cell_table() runs them all on first use and keeps the result for the life of
// the program; cells_on() hands out pointers into it. Rectangles are given in pixels or in page
// fractions, which uv_rect() converts. picture_list() is a parallel list of picture sizes, and its
// names and sizes have to agree with the pages and rectangles used here.
Rect uv_rect(double u0, double v0, double u1, double v1) {
  // Edges within a twentieth of a texel of a whole pixel are that pixel; other edges take every
  // texel they touch.
  auto edge = [](double t, bool low) {
    // The factor fits only the pictures that picture_list() gives as 256 x 256; cells of the
    // larger pictures are written in pixels instead.
    const double px = t * 256.0, r = std::round(px);
    // Without this step a start just under a whole pixel would take in one row too many: 0.54684 x
    // 256 = 139.991 has to be 140, where plain rounding down gives 139.
    if (std::fabs(px - r) < 0.05) return static_cast<int>(r);
    // The flame's 0.377 and 0.498 become 96.512 and 127.488, so the cell spans 96 to 128. Rounding
    // to the nearest pixel would give 97 and 127 and cut off texels the game samples.
    return static_cast<int>(low ? std::floor(px) : std::ceil(px));
  };
  return {edge(u0, true), edge(v0, true), edge(u1, false), edge(v1, false)};
}

namespace {

using D = DrawKind;

class Builder {
 public:
  std::vector<Cell> cells;

  void add(const std::string& page, Rect r, const std::string& name, const std::string& use, D draw, bool rotated,
           int variant, int frame, int frames, PaintFn paint) {
    for (const Cell& c : cells)  // a rectangle listed twice for one use is one cell
      if (c.page == page && c.use == use && c.rect.left == r.left && c.rect.top == r.top && c.rect.right == r.right &&
          c.rect.bottom == r.bottom)
        return;
    cells.push_back({page, r, name, use, draw, rotated, variant, frame, frames, paint});
  }
  // One still picture.
  void still(const std::string& page, Rect r, const std::string& name, D draw, PaintFn paint, bool rotated = false,
             int variant = 0) {
    add(page, r, name, name, draw, rotated, variant, 0, 1, paint);
  }
  // Frames of one animation, named "use k".
  void frames(const std::string& page, const std::vector<Rect>& rs, const std::string& use, D draw, PaintFn paint,
              bool rotated = false, int variant = 0) {
    for (std::size_t k = 0; k < rs.size(); ++k)
      add(page, rs[k], use + " " + std::to_string(k), use, draw, rotated, variant, static_cast<int>(k),
          static_cast<int>(rs.size()), paint);
  }
};

// Right and bottom are exclusive here and in the helpers below, so neighbouring cells repeat the
// same number: a cell ending at 32 and one starting at 32 do not overlap.
Rect px(int l, int t, int r, int b) { return {l, t, r, b}; }
Rect sq16(int l, int t) { return {l, t, l + 16, t + 16}; }
// Cell (col, row) of a grid of square cells of the given size.
Rect grid(int col, int row, int size) { return {col * size, row * size, (col + 1) * size, (row + 1) * size}; }

void player_page(Builder& b) {
  const std::string p = "sprite01";
  b.frames(p, {px(0, 0, 32, 32), px(32, 0, 64, 32), px(64, 0, 96, 32)}, "ship", D::Keyed, paint_ship);
  b.frames(p, {uv_rect(0.377, 0.002, 0.498, 0.123), uv_rect(0.502, 0.002, 0.623, 0.123)}, "exhaust flame", D::Additive,
           paint_flame);
  b.frames(p, {uv_rect(0.625, 0, 0.75, 0.125), uv_rect(0.75, 0, 0.875, 0.125)}, "aim arrow", D::Additive,
           paint_aim_arrow, true);
  b.frames(p,
           {uv_rect(0.5, 0.125, 0.625, 0.245), uv_rect(0.625, 0.125, 0.75, 0.245), uv_rect(0.75, 0.125, 0.875, 0.245),
            uv_rect(0.875, 0.125, 1.0, 0.245), uv_rect(0.875, 0, 1.0, 0.125)},
           "loss flash", D::Additive, paint_loss_flash, true);
  // The wreck's debris are 3 x 3 quads tinted by their vertex colour, sampling two flash frames.
  b.add(p, uv_rect(0.625, 0.125, 0.75, 0.25), "wreck debris 0", "wreck debris", D::Additive, false, 0, 0, 2, nullptr);
  b.add(p, uv_rect(0.75, 0.125, 0.875, 0.25), "wreck debris 1", "wreck debris", D::Additive, false, 0, 1, 2, nullptr);
  b.still(p, uv_rect(0.375, 0.125, 0.5, 0.25), "hand at home", D::Keyed, paint_hand_home);
  b.still(p, uv_rect(0, 0.25, 0.125, 0.375), "hand", D::Keyed, paint_hand, true);
  b.still(p, uv_rect(0.125, 0.25, 0.25, 0.375), "wrecked ship", D::Keyed, paint_wrecked_ship);
  b.frames(p, {grid(2, 2, 32), grid(3, 2, 32), grid(4, 2, 32), grid(5, 2, 32)}, "wreck fire", D::Additive,
           paint_wreck_fire);
  b.frames(p, {grid(6, 2, 32), grid(7, 2, 32), grid(0, 3, 32)}, "wreck smoke", D::Alpha, paint_smoke_puff);
  // Fighter bank frames, from the hardest left bank to the hardest right bank.
  b.frames(p, {grid(1, 3, 32), grid(2, 3, 32), grid(3, 3, 32), grid(4, 3, 32), grid(5, 3, 32)}, "fighter", D::Keyed,
           paint_fighter, true);
  std::vector<Rect> boom;
  for (int f = 0; f < 16; ++f) boom.push_back(grid((30 + f) % 8, (30 + f) / 8, 32));
  b.frames(p, boom, "explosion", D::Additive, paint_explosion, true);
  b.frames(p, {uv_rect(0.75, 0.625, 0.875, 0.75), uv_rect(0.5, 0.75, 0.625, 1.0), uv_rect(0.625, 0.75, 0.75, 1.0)},
           "bomb launch flash", D::Additive, paint_launch_flash);
  b.frames(p,
           {uv_rect(0.875, 0.625, 0.9375, 0.6875), uv_rect(0.9375, 0.625, 1.0, 0.6875),
            uv_rect(0.875, 0.6875, 0.9375, 0.75), uv_rect(0.9375, 0.6875, 1.0, 0.75)},
           "bomb smoke", D::Additive, paint_smoke_puff, false, 1);
  b.frames(p, {uv_rect(0, 0.75, 0.25, 1.0), uv_rect(0.25, 0.75, 0.5, 1.0)}, "bomb body", D::Additive, paint_bomb_body);
  b.still(p, uv_rect(0.75, 0.75, 0.8125, 0.8125), "chain link", D::Keyed, paint_chain_link);
  b.still(p, uv_rect(0.8125, 0.75, 1.0, 0.8125), "cargo label", D::Additive, paint_cargo_label);
  b.frames(p,
           {uv_rect(0.75, 0.8125, 0.8125, 0.875), uv_rect(0.8125, 0.8125, 0.875, 0.875),
            uv_rect(0.875, 0.8125, 0.9375, 0.875), uv_rect(0.9375, 0.8125, 1, 0.875)},
           "burst pod", D::Alpha, paint_burst_pod);
  b.still(p, uv_rect(0.754, 0.879, 0.871, 0.996), "blast ring", D::Additive, paint_blast_ring);
  b.still(p, uv_rect(0.875, 0.875, 0.9375, 0.9375), "missile head", D::Alpha, paint_missile_head, true);
  b.still(p, uv_rect(0.9375, 0.875, 1.0, 0.9375), "missile trail", D::Alpha, paint_missile_trail, true);
}

void enemy_pages(Builder& b) {
  std::string p = "sprite02";
  std::vector<Rect> bursts, fliers;
  for (int k = 0; k < 8; ++k) bursts.push_back(grid(k, 0, 32));
  for (int k = 0; k < 8; ++k) fliers.push_back(grid(k, 4, 32));
  b.frames(p, bursts, "item burst", D::Additive, paint_item_burst);
  b.frames(
      p,
      {uv_rect(0, 0.125, 0.1875, 0.3125), uv_rect(0.1875, 0.125, 0.375, 0.3125), uv_rect(0.375, 0.125, 0.5625, 0.3125),
       uv_rect(0, 0.3125, 0.1875, 0.5), uv_rect(0.1875, 0.3125, 0.375, 0.5)},
      "ground gun", D::Keyed, paint_ground_gun);
  b.frames(p, fliers, "low flier", D::Keyed, paint_low_flier);
  b.frames(p, {uv_rect(0.375, 0.375, 0.5, 0.5), uv_rect(0.5, 0.375, 0.625, 0.5)}, "drifter", D::Keyed, paint_drifter);
  b.still(p, uv_rect(0.75, 0.125, 0.875, 0.25), "box patrol body", D::Alpha, paint_box_body, true);
  b.still(p, uv_rect(0.625, 0.125, 0.75, 0.25), "box patrol rotor", D::Alpha, paint_box_rotor, true);
  b.still(p, uv_rect(0.625, 0.25, 0.75, 0.5), "missile ship hull", D::Alpha, paint_missile_hull);
  b.still(p, uv_rect(0.75, 0.25, 1, 0.5), "missile ship wings", D::Alpha, paint_missile_wings);
  b.still(p, uv_rect(0, 0.875, 0.125, 1), "looper body", D::Alpha, paint_looper_body, true);
  b.still(p, uv_rect(0.125, 0.875, 0.25, 1), "looper glow", D::Alpha, paint_looper_glow, true);
  b.still(p, uv_rect(0.375, 0.875, 0.5, 1), "spin turret base", D::Keyed, paint_turret_base, true);
  b.still(p, uv_rect(0.25, 0.875, 0.375, 1), "spin turret gun", D::Keyed, paint_turret_gun);
  b.still(p, uv_rect(0.75, 0.875, 1, 1), "gunship", D::Keyed, paint_gunship);
  b.still(p, uv_rect(0.5625, 0.625, 0.9375, 0.875), "battleship deck", D::Keyed, paint_battleship_deck);
  b.still(p, uv_rect(0.875, 0.125, 1, 0.25), "weaver", D::Keyed, paint_weaver, true);
  b.still(p, uv_rect(0.625, 0.875, 0.75, 1), "fader square", D::Alpha, paint_fader_square);
  b.still(p, uv_rect(0.5, 0.875, 0.625, 1), "fader spinner", D::Alpha, paint_fader_spin, true);
  b.still(p, uv_rect(0, 0.625, 0.25, 0.875), "aiming cruiser hull", D::Keyed, paint_cruiser_hull, true);
  b.still(p, uv_rect(0.25, 0.625, 0.5, 0.875), "aiming cruiser turret", D::Keyed, paint_cruiser_turret, true);

  p = "sprite03";
  std::vector<Rect> hunter;
  for (int k = 0; k < 8; ++k) hunter.push_back(grid(k % 4, k / 4, 64));
  b.frames(p, hunter, "hunter", D::Keyed, paint_hunter);
  b.frames(p,
           {uv_rect(0.25, 0.5, 0.5, 0.75), uv_rect(0.5, 0.5, 0.75, 0.75), uv_rect(0.75, 0.5, 1, 0.75),
            uv_rect(0, 0.75, 0.25, 1), uv_rect(0.25, 0.75, 0.5, 1), uv_rect(0.5, 0.75, 0.75, 1)},
           "hunter exhaust", D::Alpha, paint_hunter_exhaust);
  // The hunter's charge and the battleship's firing flare sample the same glow.
  b.still(p, uv_rect(0, 0.5, 0.25, 0.75), "charge glow", D::Additive, paint_charge_glow, true);
  b.frames(p,
           {uv_rect(0.75, 0.75, 0.875, 0.875), uv_rect(0.875, 0.75, 1, 0.875), uv_rect(0.75, 0.875, 0.875, 1),
            uv_rect(0.875, 0.875, 1, 1)},
           "spinning shot", D::Keyed, paint_spinning_shot, true);

  p = "sprite04";
  b.frames(p,
           {uv_rect(0, 0.625, 0.5, 0.9375), uv_rect(0, 0.3125, 0.5, 0.625), uv_rect(0, 0, 0.5, 0.3125),
            uv_rect(0.5, 0.625, 1, 0.9375), uv_rect(0.5, 0.3125, 1, 0.625), uv_rect(0.5, 0, 1, 0.3125)},
           "pod ship", D::Keyed, paint_pod_ship);
}

void panel_page(Builder& b) {
  const std::string p = "sprite05";
  std::vector<Rect> chain, timer;
  for (int d = 0; d < 10; ++d) chain.push_back(uv_rect(0.0625 * d, 0, 0.0625 * (d + 1), 0.125));
  for (int d = 0; d < 10; ++d) {
    const double u = d < 6 ? 0.25 + d / 16.0 : 0.25 + (d - 6) / 16.0, v = d < 6 ? 0.875 : 0.9375;
    timer.push_back(uv_rect(u, v, u + 1 / 16.0, v + 1 / 16.0));
  }
  b.frames(p, chain, "chain digit", D::Additive, paint_chain_digit);
  b.still(p, uv_rect(0.625, 0, 0.8125, 0.0625), "chain label", D::Additive, paint_chain_label);
  b.still(p, uv_rect(0.875, 0, 1, 0.125), "spinner", D::Keyed, paint_spinner, true);
  b.still(p, uv_rect(0, 0.125, 0.25, 0.375), "battleship hull left", D::Keyed, paint_battleship_hull, true, 0);
  b.still(p, uv_rect(0.25, 0.125, 0.5, 0.375), "battleship hull right", D::Keyed, paint_battleship_hull, true, 1);
  struct Released {
    int kind;
    std::vector<std::pair<int, int>> cells;
  };
  const std::vector<Released> released = {{0, {{8, 2}, {9, 2}, {8, 3}, {9, 3}, {10, 2}, {11, 2}, {10, 3}, {11, 3}}},
                                          {1, {{12, 2}, {13, 2}, {12, 3}, {13, 3}, {10, 4}, {11, 4}, {10, 5}, {11, 5}}},
                                          {2, {{10, 6}}},
                                          {3, {{12, 6}, {13, 6}, {14, 6}, {15, 6}, {12, 7}, {13, 7}, {14, 7}, {15, 7}}},
                                          {4, {{12, 4}, {13, 4}, {14, 4}, {15, 4}, {12, 5}, {13, 5}, {14, 5}, {15, 5}}},
                                          {5, {{12, 11}}},
                                          {6, {{11, 6}}},
                                          {7, {{10, 7}}},
                                          {8, {{11, 7}}},
                                          {9, {{12, 10}}},
                                          {10, {{13, 10}}},
                                          {11, {{14, 10}}},
                                          {12, {{15, 10}}}};
  for (const Released& r : released) {
    std::vector<Rect> rs;
    for (auto [c, row] : r.cells) rs.push_back(grid(c, row, 16));
    b.frames(p, rs, "released item " + std::to_string(r.kind), D::Alpha, paint_released_item, true, r.kind);
  }
  b.still(p, uv_rect(0.75, 0.5, 1, 0.625), "corner plate", D::Keyed, paint_corner_plate);
  b.still(p, uv_rect(0, 0.5, 0.75, 0.625), "demo label replay", D::Additive, paint_demo_label, false, 0);
  b.still(p, uv_rect(0, 0.625, 0.75, 0.75), "demo label demo", D::Additive, paint_demo_label, false, 1);
  b.still(p, uv_rect(0, 0.75, 0.25, 0.875), "input keyboard", D::Additive, paint_input_icon, false, 0);
  b.still(p, uv_rect(0.25, 0.75, 0.5, 0.875), "input joystick", D::Additive, paint_input_icon, false, 1);
  b.frames(p, {uv_rect(0.625, 0.75, 0.75, 1), uv_rect(0.75, 0.75, 0.875, 1)}, "long flame", D::Additive,
           paint_long_flame);
  b.frames(p, timer, "timer digit", D::Additive, paint_timer_digit);
  b.still(p, uv_rect(0, 0.875, 0.25, 1), "timer label", D::Additive, paint_timer_label);
}

void scenery_pages(Builder& b) {
  std::string p = "bgtex1";
  b.still(p, uv_rect(0, 0, 1, 0.5), "far object", D::Keyed, paint_far_object);
  b.still(p, uv_rect(0.004, 0.524, 0.246, 0.746), "cloud", D::Additive, paint_cloud);
  b.still(p, uv_rect(0.25, 0.5, 0.625, 0.625), "title plate", D::Alpha, paint_title_plate);
  b.still(p, uv_rect(0.625, 0.5, 1, 0.625), "life plate", D::Additive, paint_life_plate);
  b.still(p, uv_rect(0.625, 0.625, 0.75, 0.75), "life icon", D::Additive, paint_life_icon);
  b.frames(p,
           {uv_rect(0.25, 0.625, 0.375, 0.75), uv_rect(0.375, 0.625, 0.5, 0.75), uv_rect(0.5, 0.625, 0.625, 0.75),
            uv_rect(0.75, 0.625, 0.875, 0.75), uv_rect(0.875, 0.625, 1, 0.75), uv_rect(0.75, 0.75, 0.875, 0.875),
            uv_rect(0.875, 0.75, 1, 0.875), uv_rect(0.75, 0.875, 0.875, 1)},
           "hurt flash", D::Additive, paint_hurt_flash);
  b.still(p, uv_rect(0, 0.75, 0.5, 1), "game over", D::Alpha, paint_game_over, false, 0);
  b.still(p, uv_rect(0.5, 0.75, 0.75, 0.875), "continue prompt", D::Alpha, paint_continue_prompt);
  b.still(p, uv_rect(0.5, 0.875, 0.625, 1), "boss beam", D::Alpha, paint_boss_beam);

  p = "demotex01";
  b.still(p, uv_rect(0, 0, 0.5, 0.5), "mothership", D::Keyed, paint_mothership);
  b.frames(p, {uv_rect(0.5, 0, 0.75, 0.25), uv_rect(0.75, 0, 1, 0.25)}, "engine glow", D::Additive, paint_engine_glow);
  b.still(p, uv_rect(0.504, 0.254, 0.621, 0.371), "scene spark", D::Additive, paint_star_flare);
  b.still(p, uv_rect(0.629, 0.254, 0.746, 0.371), "light beam", D::Additive, paint_light_beam);
  b.still(p, uv_rect(0.504, 0.379, 0.621, 0.496), "scene mote", D::Additive, paint_mote);
  const double fills[6] = {0.468, 0.656, 0.308, 0.968, 0.707, 0.546};
  const double tops[6] = {0.499968, 0.54684, 0.593712, 0.640584, 0.687456, 0.734328};
  const double bottoms[6] = {0.54684, 0.597618, 0.64449, 0.687456, 0.734328, 0.7812};
  for (int k = 0; k < 6; ++k)  // neighbouring lines share an edge row of texels
    b.add(p, uv_rect(0, tops[k], fills[k], bottoms[k]), "monitor line " + std::to_string(k), "monitor text",
          D::Additive, false, k, k, 6, paint_monitor_line);

  b.still("bossj", px(0, 0, 192, 256), "boss portrait", D::Alpha, paint_boss_portrait);

  p = "demo01";
  b.still(p, px(0, 0, 255, 190), "monitor picture 0", D::Blit, paint_monitor_picture, false, 0);
  b.still(p, px(0, 190, 255, 380), "monitor picture 1", D::Blit, paint_monitor_picture, false, 1);

  p = "anim";
  std::vector<Rect> fig;
  for (int k = 0; k < 40; ++k) {
    if (k < 34)
      fig.push_back(px(128 * (k % 2), 128 * (k / 2), 128 * (k % 2) + 128, 128 * (k / 2) + 128));
    else if (k < 37)
      fig.push_back(px(0, 2304 + 256 * (k - 34), 191, 2495 + 256 * (k - 34)));
    else
      fig.push_back(px(0, 3072 + 256 * (k - 37), 191, 3327 + 256 * (k - 37)));
  }
  b.frames(p, fig, "figure", D::Blit, paint_figure);

  for (int i = 1; i <= 13; ++i) {
    const std::string name = (i < 10 ? "b0" : "b") + std::to_string(i);
    b.still(name, px(0, 0, 320, 480), "ground " + name, D::BlitKeyed, paint_ground, false, i);
  }
}

void boss_pages(Builder& b) {
  std::string p = "boss01";
  b.still(p, uv_rect(0.25, 0, 1, 0.375), "boss head", D::Alpha, paint_boss_head);
  b.still(p, uv_rect(0.125, 0.625, 0.25, 1), "boss upper arm left", D::Alpha, paint_boss_upper_arm, true, 0);
  b.still(p, uv_rect(0, 0.625, 0.125, 1), "boss upper arm right", D::Alpha, paint_boss_upper_arm, true, 1);
  // Seeker frames step 0, 1, 2 and wrap before a fourth is shown.
  b.frames(p, {uv_rect(0, 0, 0.125, 0.125), uv_rect(0, 0.125, 0.125, 0.25), uv_rect(0, 0.25, 0.125, 0.375)},
           "seeker blade", D::Alpha, paint_seeker_blade, true);
  b.still(p, uv_rect(0.129, 0.254, 0.246, 0.371), "seeker glow", D::Additive, paint_seeker_glow, true);
  b.still(p, uv_rect(0, 0.375, 0.125, 0.5), "drone", D::Alpha, paint_drone, true);
  b.still(p, uv_rect(0.254, 0.504, 0.371, 0.621), "charge flash", D::Additive, paint_charge_flash);

  p = "boss02";
  // The four body frames are spread over three pictures, which frames() cannot express, so each is
  // added by hand with its place in the whole sequence. Frame numbers have to stay 0 to 3 across
  // boss02, boss03 and boss04.
  b.add(p, uv_rect(0.375, 0, 0.875, 0.75), "boss body 0", "boss body", D::Alpha, false, 0, 0, 4, paint_boss_body);
  b.still(p, uv_rect(0, 0, 0.375, 0.75), "boss forearm left", D::Alpha, paint_boss_forearm, true, 0);
  b.still(p, uv_rect(0.25, 0.75, 0.5, 1), "boss core", D::Alpha, paint_boss_core);
  b.still(p, uv_rect(0, 0.75, 0.25, 1), "boss wreck", D::Alpha, paint_boss_wreck, true);

  p = "boss03";
  b.add(p, uv_rect(0, 0, 0.5, 0.75), "boss body 1", "boss body", D::Alpha, false, 0, 1, 4, paint_boss_body);
  b.add(p, uv_rect(0.5, 0, 1, 0.75), "boss body 2", "boss body", D::Alpha, false, 0, 2, 4, paint_boss_body);
  // Comes from the same painter as the game over text on bgtex1, which is variant 0.
  b.still(p, uv_rect(0, 0.75, 0.5, 1), "mission complete", D::Alpha, paint_game_over, false, 1);

  p = "boss04";
  b.add(p, uv_rect(0, 0, 0.5, 0.75), "boss body 3", "boss body", D::Alpha, false, 0, 3, 4, paint_boss_body);
  // The partner of the left forearm on boss02, told apart by the variant.
  b.still(p, uv_rect(0.5, 0, 0.875, 0.75), "boss forearm right", D::Alpha, paint_boss_forearm, true, 1);
  b.still(p, uv_rect(0, 0.75, 0.25, 1), "boss spark", D::Alpha, paint_boss_spark, true);
  b.frames(p,
           {uv_rect(0.25, 0.75, 0.375, 0.875), uv_rect(0.375, 0.75, 0.5, 0.875), uv_rect(0.25, 0.875, 0.375, 1),
            uv_rect(0.375, 0.875, 0.5, 1)},
           "boss smoke", D::Alpha, paint_smoke_puff, true);
  b.still(p, uv_rect(0.5, 0.75, 0.5625, 0.8125), "waiting item", D::Additive, paint_waiting_item);
  b.still(p, uv_rect(0.5, 0.875, 0.6875, 1), "rescue carrier", D::Additive, paint_rescue_carrier);
  b.still(p, uv_rect(0.75, 0.75, 0.875, 0.875), "large explosion", D::Additive, paint_large_explosion, true);
}

void sheet_page(Builder& b) {
  const std::string p = "sprite2d01";
  b.frames(p, {px(96, 16, 112, 32), px(112, 16, 128, 32)}, "left shot", D::BlitKeyed, paint_sub_shot, false, 0);
  b.frames(p, {px(96, 0, 112, 16), px(112, 0, 128, 16)}, "right shot", D::BlitKeyed, paint_sub_shot, false, 1);
  b.frames(p, {px(32, 0, 64, 32), px(64, 0, 96, 32)}, "centre shot", D::BlitKeyed, paint_sub_shot, false, 2);
  b.frames(p, {px(0, 0, 16, 32), px(16, 0, 32, 32)}, "muzzle flash", D::BlitKeyed, paint_muzzle_flash);
  b.frames(p, {px(128, 0, 136, 8), px(136, 0, 144, 8), px(128, 8, 136, 16)}, "muzzle spark", D::BlitKeyed,
           paint_muzzle_spark);
  std::vector<Rect> digits;
  for (int d = 0; d < 10; ++d) digits.push_back(px(10 * d, 32, 10 * d + 10, 48));
  b.frames(p, digits, "panel digit", D::BlitKeyed, paint_hud_digit);
  b.still(p, px(0, 48, 32, 64), "panel label A", D::BlitKeyed, paint_panel_label, false, 0);
  b.still(p, px(32, 48, 64, 64), "panel label B", D::BlitKeyed, paint_panel_label, false, 1);
  b.still(p, px(64, 48, 80, 64), "panel label C", D::BlitKeyed, paint_panel_label, false, 2);
  // The carried item and the delivered row show the same icons.
  b.still(p, px(160, 32, 176, 48), "cargo icon 1", D::BlitKeyed, paint_cargo_icon, false, 1);
  b.still(p, px(160, 48, 176, 64), "cargo icon 2", D::BlitKeyed, paint_cargo_icon, false, 2);
  b.still(p, px(176, 32, 192, 48), "cargo icon 3", D::BlitKeyed, paint_cargo_icon, false, 3);
  b.still(p, px(0, 64, 64, 160), "carrier", D::BlitKeyed, paint_carrier);
  b.frames(p,
           {px(192, 64, 256, 128), px(64, 64, 128, 128), px(128, 64, 192, 128), px(192, 128, 256, 192),
            px(64, 128, 128, 192), px(128, 128, 192, 192), px(192, 192, 256, 256)},
           "carrier rider", D::BlitKeyed, paint_rider);
  b.frames(p,
           {sq16(144, 0), sq16(160, 0), sq16(176, 0), sq16(192, 0), sq16(128, 16), sq16(144, 16), sq16(160, 16),
            sq16(176, 16)},
           "round bullet", D::BlitKeyed, paint_round_bullet);
  b.frames(p, {sq16(64, 192), sq16(80, 192), sq16(64, 208), sq16(80, 208)}, "pod bullet", D::BlitKeyed,
           paint_pod_bullet);
  b.frames(p,
           {sq16(0, 224), sq16(16, 224), sq16(32, 224), sq16(48, 224), sq16(0, 240), sq16(16, 240), sq16(32, 240),
            sq16(48, 240)},
           "kind 1 bullet", D::BlitKeyed, paint_kind_bullet, false, 1);
  b.frames(p,
           {sq16(128, 192), sq16(144, 192), sq16(160, 192), sq16(176, 192), sq16(128, 208), sq16(144, 208),
            sq16(160, 208), sq16(176, 208)},
           "kind 2 bullet", D::BlitKeyed, paint_kind_bullet, false, 2);
  b.frames(p, {px(0, 160, 32, 192), px(32, 160, 64, 192), px(0, 192, 32, 224), px(32, 192, 64, 224)}, "carrier bomb",
           D::BlitKeyed, paint_carrier_bomb);
  b.frames(p, {px(64, 224, 80, 256), px(80, 224, 96, 256)}, "homing bomb", D::BlitKeyed, paint_homing_bomb);
  b.frames(p, {sq16(272, 64), sq16(256, 80), sq16(272, 80)}, "rising shot", D::BlitKeyed, paint_rising_shot);
  b.frames(p,
           {sq16(96, 192), sq16(96, 224), sq16(112, 192), sq16(112, 224), sq16(96, 208), sq16(96, 240), sq16(112, 208),
            sq16(112, 240)},
           "cross bullet", D::BlitKeyed, paint_cross_bullet);
  b.frames(p, {sq16(208, 0), sq16(224, 0), sq16(240, 0), sq16(192, 16), sq16(208, 16), sq16(224, 16)}, "debris",
           D::BlitKeyed, paint_debris);
  b.frames(p, {sq16(240, 16), sq16(112, 32), sq16(80, 48), sq16(96, 48), sq16(112, 48)}, "shot spark", D::BlitKeyed,
           paint_shot_spark);
  // Item kinds: left and top of frames 0..3 (kind 4's third frame is 12 rows high).
  const int items[15][4][2] = {
      {{176, 48}, {256, 64}, {176, 48}, {256, 64}},     {{128, 32}, {144, 32}, {128, 32}, {144, 32}},
      {{192, 32}, {208, 32}, {192, 32}, {208, 32}},     {{192, 48}, {208, 48}, {192, 48}, {208, 48}},
      {{224, 32}, {240, 32}, {224, 48}, {240, 48}},     {{256, 0}, {272, 0}, {256, 16}, {272, 16}},
      {{256, 32}, {272, 32}, {256, 48}, {272, 48}},     {{256, 96}, {272, 96}, {256, 112}, {272, 112}},
      {{256, 128}, {256, 128}, {272, 128}, {272, 128}}, {{256, 144}, {256, 144}, {272, 144}, {272, 144}},
      {{256, 160}, {256, 160}, {272, 160}, {272, 160}}, {{256, 176}, {256, 176}, {272, 176}, {272, 176}},
      {{256, 192}, {256, 192}, {272, 192}, {272, 192}}, {{256, 208}, {256, 208}, {272, 208}, {272, 208}},
      {{256, 224}, {272, 224}, {256, 240}, {272, 240}}};
  for (int kind = 0; kind < 15; ++kind) {
    int distinct = 0;
    std::vector<Rect> rs;
    for (int f = 0; f < 4; ++f) {
      Rect r = sq16(items[kind][f][0], items[kind][f][1]);
      if (kind == 4 && f == 2) r.bottom = 60;
      bool seen = false;
      for (const Rect& q : rs) seen = seen || (q.left == r.left && q.top == r.top);
      if (!seen) rs.push_back(r), ++distinct;
    }
    b.frames(p, rs, "item " + std::to_string(kind), D::BlitKeyed, paint_item, false, kind);
  }
  std::vector<Rect> markers;
  for (int m = 0; m < 10; ++m) markers.push_back(px(288, 16 * m, 320, 16 * m + 16));
  b.frames(p, markers, "marker", D::BlitKeyed, paint_marker);
}

void title_pages(Builder& b) {
  const std::string p = "titletex1";
  b.still(p, uv_rect(0, 0, 0.25, 0.125), "menu start", D::Alpha, paint_menu_item, false, 0);
  b.still(p, uv_rect(0, 0.125, 0.25, 0.25), "menu pictures", D::Alpha, paint_menu_item, false, 1);
  b.still(p, uv_rect(0, 0.25, 0.375, 0.375), "title label", D::Alpha, paint_title_label);
  std::vector<Rect> caps;
  for (int i = 0; i < 5; ++i) caps.push_back(uv_rect(0, 0.375 + 0.125 * i, 0.3125, 0.5 + 0.125 * i));
  for (int i = 0; i < 8; ++i) caps.push_back(uv_rect(0.375, 0.125 * i, 0.6725, 0.125 * (i + 1)));
  for (int i = 0; i < 13; ++i)
    b.add(p, caps[i], "caption " + std::to_string(i), "caption", D::Alpha, false, i, i, 13, paint_caption);

  b.still("title", px(0, 0, 320, 480), "title picture", D::Blit, paint_title_picture);
  for (int i = 0; i < 16; ++i) {
    const std::string name = (i < 10 ? "cap0" : "cap") + std::to_string(i);
    b.still(name, px(0, 0, 640, i == 4 ? 640 : 480), "picture page " + std::to_string(i), D::Blit, paint_gallery_page,
            false, i);
  }
}

// The order of these calls fixes the order of the table, and so the order in which cells_on()
// lists the cells of a page.
std::vector<Cell> build_table() {
  Builder b;
  player_page(b);
  enemy_pages(b);
  panel_page(b);
  scenery_pages(b);
  boss_pages(b);
  sheet_page(b);
  title_pages(b);
  // The vector is a member of a local object, which a plain return would copy; the move hands over
  // its storage.
  return std::move(b.cells);
}

}  // namespace

const std::vector<Cell>& cell_table() {
  // Built on the first call and never changed afterwards, so references and pointers into it stay
  // valid for later callers.
  static const std::vector<Cell> table = build_table();
  return table;
}

// The pointers belong to the table and must not be deleted. An unknown page gives an empty list,
// not an error.
std::vector<const Cell*> cells_on(const std::string& page) {
  std::vector<const Cell*> out;
  for (const Cell& c : cell_table())
    if (c.page == page) out.push_back(&c);
  return out;
}

// The answer does not depend on the order of the two names, because the one permitted pair is
// tested both ways round. A new pair needs both tests as well.
bool uses_may_share(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // The wreck's tinted debris specks sample two frames of the loss flash.
  return (a == "loss flash" && b == "wreck debris") || (a == "wreck debris" && b == "loss flash");
}

const std::vector<PictureInfo>& picture_list() {
  static const std::vector<PictureInfo> list = [] {
    std::vector<PictureInfo> v;
    for (const char* page : {"bgtex1", "sprite01", "sprite02", "sprite03", "sprite04", "sprite05", "demotex01", "bossj",
                             "boss01", "boss02", "boss03", "boss04", "titletex1"})
      v.push_back({page, 256, 256, false});
    for (int i = 1; i <= 13; ++i) v.push_back({(i < 10 ? "b0" : "b") + std::to_string(i), 320, 480, true});
    v.push_back({"demo01", 320, 480, false});
    v.push_back({"sprite2d01", 320, 480, false});
    v.push_back({"anim", 256, 3840, true});
    v.push_back({"title", 640, 480, true});
    for (int i = 0; i < 16; ++i)
      v.push_back({(i < 10 ? "cap0" : "cap") + std::to_string(i), 640, i == 4 ? 640 : 480, i <= 5});
    return v;
  }();
  return list;
}

// The match is exact and includes the leading zero, so "b1" is not found but "b01" is. Callers
// have to handle the null result.
const PictureInfo* find_picture(const std::string& name) {
  for (const PictureInfo& p : picture_list())
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace nova::assets
