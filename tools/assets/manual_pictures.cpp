// The manual's pictures: the game's own sprites cut from the painted pages and set on night
// panels, written as PNG files beside the pages.
#include <filesystem>
#include <map>

#include "backgrounds.h"
#include "cells.h"
#include "manual_pages.h"
#include "paint.h"
#include "pictures.h"
#include "sprites.h"

namespace nova::assets {

namespace {

// A dark panel with a faint glow at its foot and a few stars.
Image night_panel(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = mix(hex(0x03050C), hex(0x0E1A34), static_cast<float>(y) / h);
      const float s = hash01(x / 2, y / 2, 4711);
      if (s > 0.995f) c = c + Rgb{1, 1, 1} * ((s - 0.995f) * 120);
      img.set(x, y, c);
    }
  return img;
}

const Image& page_of(const std::string& name) {
  static std::map<std::string, Image> pages;
  auto it = pages.find(name);
  if (it == pages.end()) it = pages.emplace(name, paint_picture(name)).first;
  return it->second;
}

const Cell* find_cell(const std::string& page, const std::string& name) {
  for (const Cell& c : cell_table())
    if (c.page == page && c.name == name) return &c;
  return nullptr;
}

// A cell enlarged `scale` times with nearest sampling, its top-left at (x, y): keyed and blended
// cells cover the panel where they are not black, glows are added onto it as the game adds them.
void put(Image& dst, const std::string& page, const std::string& name, int x, int y, int scale = 2) {
  const Cell* c = find_cell(page, name);
  if (!c) return;
  const Image& src = page_of(page);
  const bool added = c->draw == DrawKind::Additive;
  for (int sy = c->rect.top; sy < c->rect.bottom; ++sy)
    for (int sx = c->rect.left; sx < c->rect.right; ++sx) {
      const Rgb p = src.get(sx, sy);
      if (!added && !src.solid(sx, sy) && std::max({p.r, p.g, p.b}) < 0.03f) continue;
      for (int k = 0; k < scale * scale; ++k) {
        const int tx = x + (sx - c->rect.left) * scale + k % scale, ty = y + (sy - c->rect.top) * scale + k / scale;
        if (tx < 0 || ty < 0 || tx >= dst.width() || ty >= dst.height()) continue;
        if (added) dst.add(tx, ty, p);
        else dst.set(tx, ty, p);
      }
    }
}

Image ship_picture() {
  Image img = night_panel(300, 120);
  put(img, "sprite01", "exhaust flame 0", 24 + 16, 66, 2);
  put(img, "sprite01", "ship 2", 24, 24);
  put(img, "sprite01", "exhaust flame 1", 118 + 16, 66, 2);
  put(img, "sprite01", "ship 0", 118, 24);
  put(img, "sprite01", "exhaust flame 0", 212 + 16, 66, 2);
  put(img, "sprite01", "ship 1", 212, 24);
  return img;
}

Image hand_picture() {
  // The hand thrown straight up on its chain, and the aiming arrow beside a waiting ship.
  Image img = night_panel(300, 220);
  put(img, "sprite01", "ship 0", 40, 150);
  for (int k = 0; k < 3; ++k) put(img, "sprite01", "chain link", 56, 124 - 24 * k);
  put(img, "sprite01", "hand", 40, 4);
  put(img, "sprite01", "aim arrow 1", 196, 70);
  put(img, "sprite01", "ship 0", 196, 150);
  put(img, "sprite01", "hand at home", 196, 118, 1);
  return img;
}

Image enemies_picture() {
  Image img = night_panel(560, 150);
  put(img, "sprite01", "fighter 2", 10, 40);
  put(img, "sprite02", "low flier 0", 84, 40);
  put(img, "sprite02", "ground gun 0", 150, 36, 1);
  put(img, "sprite03", "hunter 0", 206, 40, 1);
  put(img, "sprite04", "pod ship 0", 280, 30, 1);
  put(img, "sprite01", "burst pod 0", 416, 50, 3);
  put(img, "sprite02", "gunship", 470, 6, 1);
  put(img, "sprite02", "weaver", 480, 80, 1);
  return img;
}

Image items_picture() {
  Image img = night_panel(420, 100);
  for (int kind = 0; kind < 15; ++kind) {
    const int col = kind % 8, row = kind / 8;
    put(img, "sprite2d01", "item " + std::to_string(kind) + " 0", 14 + col * 50, 10 + row * 46);
  }
  put(img, "sprite2d01", "marker 0", 364, 58);
  return img;
}

// The panel as it sits over the playfield: the score line at the top, the life gauge, the
// delivered items and the chain count at the bottom, enlarged twice.
Image panel_picture() {
  Image strip(320, 88);
  const Image& ground = ground_picture(6);
  strip.copy_from(ground, {0, 0, 320, 40}, 0, 0);
  strip.copy_from(ground, {0, 432, 320, 480}, 0, 40);
  const std::string sheet = "sprite2d01";
  put(strip, sheet, "panel label A", 4, 2, 1);
  const char* high = "00012000";
  for (int i = 0; i < 8; ++i) put(strip, sheet, "panel digit " + std::string(1, high[i]), 38 + 8 * i, 2, 1);
  put(strip, sheet, "panel label C", 104, 2, 1);
  put(strip, sheet, "panel label B", 150, 2, 1);
  const char* score = "00004700";
  for (int i = 0; i < 8; ++i) put(strip, sheet, "panel digit " + std::string(1, score[i]), 188 + 8 * i, 2, 1);
  put(strip, sheet, "panel label C", 254, 2, 1);
  put(strip, "bgtex1", "life plate", 220, 51, 1);
  for (int l = 1; l <= 3; ++l) put(strip, "bgtex1", "life icon", 231 + 19 * l, 57, 1);
  for (int j = 0; j < 6; ++j) put(strip, sheet, "cargo icon " + std::to_string(1 + j % 3), 2 + 12 * j, 50, 1);
  put(strip, "sprite05", "chain digit 3", 110, 48, 1);
  put(strip, "sprite05", "chain label", 126, 56, 1);
  Image img(640, 176);
  for (int y = 0; y < 176; ++y)
    for (int x = 0; x < 640; ++x) img.set(x, y, strip.get(x / 2, y / 2));
  return img;
}

Image boss_picture() {
  Image img = night_panel(420, 380);
  draw_boss(img, img.bounds(), {210, 118}, 0.8f, 1.0f);
  return img;
}

}  // namespace

const std::vector<ManualPicture>& manual_pictures() {
  static const std::vector<ManualPicture> list = {
      {"ship.png", "the ship, level and banking", 300, 120},
      {"hand.png", "the hand thrown on its chain, and the aiming arrow", 300, 220},
      {"enemies.png", "enemies of the stage", 560, 150},
      {"items.png", "items, and the tag over one the hand can grab", 420, 100},
      {"panel.png", "the panel: high score and score, the delivered items, the chain count and the life gauge", 640, 176},
      {"boss.png", "the guardian", 420, 380},
  };
  return list;
}

bool write_manual_pictures(const std::string& dir) {
  Image (*const painters[])() = {ship_picture, hand_picture, enemies_picture, items_picture, panel_picture,
                                 boss_picture};
  bool ok = true;
  for (std::size_t i = 0; i < manual_pictures().size(); ++i)
    ok = save_png((std::filesystem::path(dir) / manual_pictures()[i].file).string(), painters[i]()) && ok;
  return ok;
}

}  // namespace nova::assets
