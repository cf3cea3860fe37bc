// The manual's pictures: the game's own sprites cut from the painted pages and set on night
// panels, written as PNG files beside the pages.
#include <filesystem>

#include "backgrounds.h"
#include "manual_pages.h"
#include "paint.h"
#include "pictures.h"
#include "sprites.h"
#include "text.h"

namespace nova::assets {

namespace {

// A dark panel with a faint glow at its foot and a few stars.
Image night_panel(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The cast keeps the division from being done in integers, which would give 0 for every row.
      // The blend runs from 0 at the top to just under 1 in the last row.
      Rgb c = mix(hex(0x03050C), hex(0x0E1A34), static_cast<float>(y) / h);
      // Halving the coordinates gives each 2 x 2 block the same hash, so stars are two pixels
      // wide. The constant seed keeps the pattern the same from run to run.
      const float s = hash01(x / 2, y / 2, 4711);
      // Only values above 0.995 become stars, and the excess sets the brightness: 0.998 adds 0.36
      // to each channel, and 1 would add 0.6.
      if (s > 0.995f) c = c + Rgb{1, 1, 1} * ((s - 0.995f) * 120);
      img.set(x, y, c);
    }
  return img;
}

Image ship_picture() {
  Image img = night_panel(300, 120);
  // Three ships stand 94 pixels apart. Each flame lies 16 to the right of and 42 below its ship's
  // position, so the two have to be moved together.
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
  // The links go upward at y 124, 100 and 76, filling the gap between the ship at 150 and the hand
  // at 4.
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
    // Eight items to a row: kind 9 gets column 1, row 1 and lands at x 64, y 56.
    const int col = kind % 8, row = kind / 8;
    put_cell(img, "sprite2d01", "item " + std::to_string(kind) + " 0", 14 + col * 50, 10 + row * 46);
  }
  // Fifteen items leave the last place of the second row free; its x is 14 + 7 * 50 = 364, where
  // the marker goes.
  put_cell(img, "sprite2d01", "marker 0", 364, 58);
  return img;
}

// The panel as it sits over the playfield: the score line at the top, the life gauge, the
// delivered items and the chain count at the bottom, enlarged twice.
Image panel_picture() {
  // Painted at half the final size: 40 rows from the top of the ground and 48 from its bottom make
  // the 88. A point at playfield height y in the lower part therefore sits at y - 392 here.
  Image strip(320, 88);
  const Image& ground = ground_picture(6);
  strip.copy_from(ground, {0, 0, 320, 40}, 0, 0);
  strip.copy_from(ground, {0, 432, 320, 480}, 0, 40);
  const std::string sheet = "sprite2d01";
  put_cell(strip, sheet, "panel label A", 4, 2, 1);
  const char* high = "00012000";
  // Each character of the score picks its digit cell by name: i = 3 gives "panel digit 1" at x 62.
  // The text must have the eight characters that the loop reads.
  for (int i = 0; i < 8; ++i) put_cell(strip, sheet, "panel digit " + std::string(1, high[i]), 38 + 8 * i, 2, 1);
  put_cell(strip, sheet, "panel label C", 104, 2, 1);
  put_cell(strip, sheet, "panel label B", 150, 2, 1);
  const char* score = "00004700";
  for (int i = 0; i < 8; ++i) put_cell(strip, sheet, "panel digit " + std::string(1, score[i]), 188 + 8 * i, 2, 1);
  put_cell(strip, sheet, "panel label C", 254, 2, 1);
  put_cell(strip, "bgtex1", "life plate", 220, 51, 1);
  for (int l = 1; l <= 3; ++l) put_cell(strip, "bgtex1", "life icon", 231 + 19 * l, 57, 1);
  // The icon number cycles 1, 2, 3, 1, 2, 3 over the six places.
  for (int j = 0; j < 6; ++j) put_cell(strip, sheet, "cargo icon " + std::to_string(1 + j % 3), 2 + 12 * j, 50, 1);
  put_cell(strip, "sprite05", "chain digit 3", 110, 48, 1);
  put_cell(strip, "sprite05", "chain label", 126, 56, 1);
  Image img(640, 176);
  // Integer halving turns each strip pixel into a 2 x 2 block, which keeps the edges hard. The
  // last pixel, 639 by 175, reads 319 by 87, just inside the strip.
  for (int y = 0; y < 176; ++y)
    for (int x = 0; x < 640; ++x) img.set(x, y, strip.get(x / 2, y / 2));
  return img;
}

// A straight line of light between two points, one pixel wide (the annotations' leader lines).
void leader(Image& img, Vec2 a, Vec2 b, Rgb colour) {
  const int steps = static_cast<int>(length(b - a)) + 1;
  for (int i = 0; i <= steps; ++i) {
    const Vec2 p = a + (b - a) * (static_cast<float>(i) / steps);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.set(x, y, colour);
  }
  for (int dy = -1; dy <= 1; ++dy)  // a dot where it points
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = static_cast<int>(b.x) + dx, y = static_cast<int>(b.y) + dy;
      if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.set(x, y, colour);
    }
}

// A stretch of the stage as it plays, with what to dodge, what to hit and what to grab named
// beside it: the playfield on the left, the names on a dark strip on the right.
Image playfield_picture() {
  Image img = night_panel(560, 300);
  img.copy_from(ground_picture(7), {0, 90, 320, 390}, 0, 0);
  put_cell(img, "sprite01", "fighter 1", 44, 30, 1);
  put_cell(img, "sprite01", "fighter 3", 110, 20, 1);
  put_cell(img, "sprite04", "pod ship 0", 178, 14, 1);
  put_cell(img, "sprite2d01", "kind 1 bullet 0", 70, 92, 1);
  put_cell(img, "sprite2d01", "kind 1 bullet 3", 98, 118, 1);
  put_cell(img, "sprite2d01", "round bullet 0", 150, 104, 1);
  put_cell(img, "sprite2d01", "round bullet 2", 176, 132, 1);
  put_cell(img, "sprite2d01", "pod bullet 0", 226, 112, 1);
  put_cell(img, "sprite2d01", "item 2 0", 262, 176, 1);
  put_cell(img, "sprite2d01", "marker 0", 254, 158, 1);
  put_cell(img, "sprite2d01", "item 10 0", 36, 170, 1);
  put_cell(img, "sprite01", "hand", 108, 166, 1);
  for (int k = 0; k < 3; ++k) put_cell(img, "sprite01", "chain link", 116, 196 + 18 * k, 1);
  put_cell(img, "sprite01", "exhaust flame 0", 124, 282, 1);
  put_cell(img, "sprite01", "ship 0", 108, 250, 1);
  const Rgb ink = hex(0xCFE0FF);
  TextStyle st;
  st.font = Font::Bold;
  st.size = 14;
  st.top = hex(0xFFFFFF);
  st.bottom = hex(0xB8D0F0);
  struct Note {
    const char* text;
    Vec2 at;  // what the line points to
    int row;  // top of the label
  };
  const Note notes[] = {
      {"ENEMIES: shoot them,\nor punch them with the hand", {126, 36}, 14},
      {"ENEMY SHOTS: dodge them\n(a bomb wipes them out)", {184, 140}, 62},
      {"ITEM with its tag:\ngrab it with the hand", {270, 184}, 110},
      {"RARE JEWEL, no tag: bring it\nhome to unlock a picture", {44, 178}, 158},
      {"THE HAND on its chain:\nit punches and grabs", {124, 182}, 206},
      {"YOUR SHIP: keep it clear\nof everything above", {124, 266}, 254},
  };
  for (const Note& n : notes) {
    draw_text(img, {334, n.row, 558, n.row + 36}, n.text, st, Align::Left);
    leader(img, {330, n.row + 17.0f}, n.at, ink);
  }
  return img;
}

// The six rare items: the jewels that unlock the picture pages, and the boss's own item.
Image rare_picture() {
  Image img = night_panel(420, 96);
  const int kinds[6] = {8, 10, 11, 12, 13, 0};
  const char* const names[6] = {"red", "violet", "green", "pink", "white", "the boss's"};
  TextStyle st;
  st.font = Font::Regular;
  st.size = 12;
  st.top = st.bottom = hex(0xD8E4F4);
  for (int i = 0; i < 6; ++i) {
    put_cell(img, "sprite2d01", "item " + std::to_string(kinds[i]) + " 0", 22 + 68 * i, 14, 2);
    draw_text(img, {4 + 68 * i, 62, 72 + 68 * i, 90}, names[i], st);
  }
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
      {"playfield.png", "the playfield: what to dodge, what to hit and what to grab", 560, 300},
      {"rare.png", "the six rare items: five jewels of the stage and the boss's item", 420, 96},
  };
  return list;
}

bool write_manual_pictures(const std::string& dir) {
  Image (*const painters[])() = {ship_picture,  hand_picture, enemies_picture,   items_picture,
                                 panel_picture, boss_picture, playfield_picture, rare_picture};
  bool ok = true;
  for (std::size_t i = 0; i < manual_pictures().size(); ++i)
    ok = save_png((std::filesystem::path(dir) / manual_pictures()[i].file).string(), painters[i]()) && ok;
  return ok;
}

}  // namespace nova::assets
