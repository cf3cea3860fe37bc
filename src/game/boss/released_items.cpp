// release_delivered_items: the last-chance move that throws every delivered item back out for
// life, and the fluttering sprites it makes, drawn under (pass 0) or over (pass 1) the rest.
#include <algorithm>
#include <cmath>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/boss/released_items.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "input/controls.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {

// (column, row) of a 16 x 16 grid on the panel page, for frames 0..7 of each kind.
struct GridCell {
  int column, row;
};
using KindCells = std::array<GridCell, 8>;
constexpr KindCells same_cell(int column, int row) {
  return {{{column, row},
           {column, row},
           {column, row},
           {column, row},
           {column, row},
           {column, row},
           {column, row},
           {column, row}}};
}
constexpr std::array<KindCells, 13> kReleasedCells = {{
    {{{8, 2}, {9, 2}, {8, 3}, {9, 3}, {10, 2}, {11, 2}, {10, 3}, {11, 3}}},
    {{{12, 2}, {13, 2}, {12, 3}, {13, 3}, {10, 4}, {11, 4}, {10, 5}, {11, 5}}},
    same_cell(10, 6),
    {{{12, 6}, {13, 6}, {14, 6}, {15, 6}, {12, 7}, {13, 7}, {14, 7}, {15, 7}}},
    {{{12, 4}, {13, 4}, {14, 4}, {15, 4}, {12, 5}, {13, 5}, {14, 5}, {15, 5}}},
    same_cell(12, 11),
    same_cell(11, 6),
    same_cell(10, 7),
    same_cell(11, 7),
    same_cell(12, 10),
    same_cell(13, 10),
    same_cell(14, 10),
    same_cell(15, 10),
}};

constexpr int FIRST_EXTRA_SLOT = 30;  // the small sprites go after the 30 main ones
constexpr int LAST_EXTRA_SLOT = 79;

// Up the screen in a fan from the ship; the kind is drawn last.
void launch(ReleasedItemRecord& r, int kind_lo, int kind_hi) {
  const float d = static_cast<float>(rand_float(3.94f, 5.38f));
  const float s = static_cast<float>(rand_float(0.08f, 3));
  r.active = 1;
  r.x = Player.x;
  r.y = Player.y;
  r.vx = static_cast<float>(nova::cos(static_cast<double>(d)) * s);
  r.vy = static_cast<float>(nova::sin(static_cast<double>(d)) * s);
  r.z = 0;
  r.dz = static_cast<float>(rand_float(-0.05f, 0.1f));
  r.rotation = static_cast<float>(rand_int(0, 359));
  r.frame = rand_int(0, 7);
  r.spin = static_cast<float>(rand_float(-3, 3));
  r.age = 0;
  r.kind = rand_int(kind_lo, kind_hi);
}

bool release_wanted() {
  return ControlWord.hand_down && ControlWord.hand && ControlWord.bomb && Player.life == 1 && !Bomb.active &&
         Boss.hit_points > 0;
}

void release_all() {
  int counter = 0;
  int next = FIRST_EXTRA_SLOT;
  for (int index = 0; index < 30 && DeliveredItems[index] != 0; ++index) {
    const int n = rand_int(1, 2);
    counter += 1;
    if (counter > 2) {  // one life unit for every three items
      if (Player.life < 10) Player.life += 1;
      counter = 0;
    }
    ReleasedItemRecord& main = ReleasedItem[index];
    if (!main.active) {
      if (DeliveredItems[index] == 1) {
        launch(main, 4, 5);
      } else {
        launch(main, 0, 3);
      }
    }
    for (int k = 0; k < n; ++k) {
      if (!ReleasedItem[next].active && next < LAST_EXTRA_SLOT) {
        launch(ReleasedItem[next], 6, 12);
        next += 1;
      }
    }
    DeliveredItems[index] = 0;
    Player.deliveries = 0;
  }
}

bool outside(const ReleasedItemRecord& r) {
  return r.age > 800 || r.x < -16 || r.x > 336 || r.y > 496 || r.y < -16 || r.z < -8 || r.z > 32;
}

// Higher sprites fall faster.
void move(ReleasedItemRecord& r) {
  r.x += r.vx;
  r.y += r.vy;
  r.z += r.dz;
  r.rotation += r.spin;
  r.vy = static_cast<float>(r.vy + (r.z + 8) * 0.0009);
  if (r.rotation >= 360) {
    r.rotation -= 360;
  } else if (r.rotation <= 0) {
    r.rotation += 360;
  }
}

void draw(const ReleasedItemRecord& r) {
  const GridCell c = kReleasedCells[r.kind][r.frame];
  const float u = static_cast<float>(c.column) / 16, v = static_cast<float>(c.row) / 16;
  set_turned_corners(r.x, r.y, r.rotation, r.z + 9);
  set_quad_cell(u, v, u + 0.0625f, v + 0.0625f);
  set_quad_colour(0x00FFFFFFu | (static_cast<unsigned>(std::clamp(800 - r.age, 0, 255)) << 24));
  draw_quad();
}

}  // namespace

void release_delivered_items(int pass) {
  if (pass == 0 && release_wanted()) release_all();

  select_texture(TEX_SPRITE05);
  set_render_preset(PRESET_ALPHA);
  // Both passes age the sprites, so each lives at most 400 frames.
  for (ReleasedItemRecord& r : ReleasedItem) {
    if (!r.active) continue;
    if (FrameCounters.cycle16 == 0) {
      r.frame += 1;
      if (r.frame > 7) r.frame = 0;
    }
    r.age += 1;
    if (outside(r)) {
      r.active = 0;
      continue;
    }
    if (pass == 0) move(r);
    if (pass == 0 ? r.z <= 0 : r.z >= 0) draw(r);
  }
}

}  // namespace nova
