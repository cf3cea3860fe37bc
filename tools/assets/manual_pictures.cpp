// The manual's pictures: the game's own sprites cut from the painted pages and set on night
// panels, written as PNG files beside the pages.
#include <filesystem>

#include "backgrounds.h"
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

Image ship_picture() {
  Image img = night_panel(300, 120);
  put_cell(img, "sprite01", "exhaust flame 0", 24 + 16, 66, 2);
  put_cell(img, "sprite01", "ship 2", 24, 24);
  put_cell(img, "sprite01", "exhaust flame 1", 118 + 16, 66, 2);
  put_cell(img, "sprite01", "ship 0", 118, 24);
  put_cell(img, "sprite01", "exhaust flame 0", 212 + 16, 66, 2);
  put_cell(img, "sprite01", "ship 1", 212, 24);
  return img;
}

Image hand_picture() {
  // The hand thrown straight up on its chain, and the aiming arrow beside a waiting ship.
  Image img = night_panel(300, 220);
  put_cell(img, "sprite01", "ship 0", 40, 150);
  for (int k = 0; k < 3; ++k) put_cell(img, "sprite01", "chain link", 56, 124 - 24 * k);
  put_cell(img, "sprite01", "hand", 40, 4);
  put_cell(img, "sprite01", "aim arrow 1", 196, 70);
  put_cell(img, "sprite01", "ship 0", 196, 150);
  put_cell(img, "sprite01", "hand at home", 196, 118, 1);
  return img;
}

Image enemies_picture() {
  Image img = night_panel(560, 150);
  put_cell(img, "sprite01", "fighter 2", 10, 40);
  put_cell(img, "sprite02", "low flier 0", 84, 40);
  put_cell(img, "sprite02", "ground gun 0", 150, 36, 1);
  put_cell(img, "sprite03", "hunter 0", 206, 40, 1);
  put_cell(img, "sprite04", "pod ship 0", 280, 30, 1);
  put_cell(img, "sprite01", "burst pod 0", 416, 50, 3);
  put_cell(img, "sprite02", "gunship", 470, 6, 1);
  put_cell(img, "sprite02", "weaver", 480, 80, 1);
  return img;
}

Image items_picture() {
  Image img = night_panel(420, 100);
  for (int kind = 0; kind < 15; ++kind) {
    const int col = kind % 8, row = kind / 8;
    put_cell(img, "sprite2d01", "item " + std::to_string(kind) + " 0", 14 + col * 50, 10 + row * 46);
  }
  put_cell(img, "sprite2d01", "marker 0", 364, 58);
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
  put_cell(strip, sheet, "panel label A", 4, 2, 1);
  const char* high = "00012000";
  for (int i = 0; i < 8; ++i) put_cell(strip, sheet, "panel digit " + std::string(1, high[i]), 38 + 8 * i, 2, 1);
  put_cell(strip, sheet, "panel label C", 104, 2, 1);
  put_cell(strip, sheet, "panel label B", 150, 2, 1);
  const char* score = "00004700";
  for (int i = 0; i < 8; ++i) put_cell(strip, sheet, "panel digit " + std::string(1, score[i]), 188 + 8 * i, 2, 1);
  put_cell(strip, sheet, "panel label C", 254, 2, 1);
  put_cell(strip, "bgtex1", "life plate", 220, 51, 1);
  for (int l = 1; l <= 3; ++l) put_cell(strip, "bgtex1", "life icon", 231 + 19 * l, 57, 1);
  for (int j = 0; j < 6; ++j) put_cell(strip, sheet, "cargo icon " + std::to_string(1 + j % 3), 2 + 12 * j, 50, 1);
  put_cell(strip, "sprite05", "chain digit 3", 110, 48, 1);
  put_cell(strip, "sprite05", "chain label", 126, 56, 1);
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
      {"panel.png", "the panel: high score and score, the delivered items, the chain count and the life gauge", 640,
       176},
      {"boss.png", "the guardian", 420, 380},
  };
  return list;
}

bool write_manual_pictures(const std::string& dir) {
  Image (*const painters[])() = {ship_picture,  hand_picture,  enemies_picture,
                                 items_picture, panel_picture, boss_picture};
  bool ok = true;
  for (std::size_t i = 0; i < manual_pictures().size(); ++i)
    ok = save_png((std::filesystem::path(dir) / manual_pictures()[i].file).string(), painters[i]()) && ok;
  return ok;
}

}  // namespace nova::assets
