// update_draw_items: the items drift with the ground and their own velocity, animate, leave the
// area, and show with their bobbing markers.
#include "core/modes.h"
#include "game/effects/effects_ops.h"
#include "game/effects/sprite_drawing.h"
#include "game/player/player.h"
#include "game/scenery/scenery.h"
#include "game/stage/enemy.h"
#include "render/blit.h"
#include "render/display.h"

namespace nova {

namespace {

constexpr int ITEM_KINDS = 15;
constexpr float NO_MARKER = 999.0f;
constexpr int MARKER_COUNT = 10;
constexpr int MARKER_AGE_LIMIT = 750;         // the marker shows while age is 0..749
constexpr double BOSS_ITEM_DROP_CLOCK = 900;  // EndingClock from which the boss item is out

// Left and top of the 16 x 16 cell of each kind's frames 0..3 on the sprite picture.
constexpr int ITEM_CELL[ITEM_KINDS][4][2] = {
    {{176, 48}, {256, 64}, {176, 48}, {256, 64}},      // 0: the boss phase's item
    {{128, 32}, {144, 32}, {128, 32}, {144, 32}},      // 1
    {{192, 32}, {208, 32}, {192, 32}, {208, 32}},      // 2
    {{192, 48}, {208, 48}, {192, 48}, {208, 48}},      // 3
    {{224, 32}, {240, 32}, {224, 48}, {240, 48}},      // 4 (frame 2 is 12 rows high)
    {{256, 0}, {272, 0}, {256, 16}, {272, 16}},        // 5
    {{256, 32}, {272, 32}, {256, 48}, {272, 48}},      // 6
    {{256, 96}, {272, 96}, {256, 112}, {272, 112}},    // 7
    {{256, 128}, {256, 128}, {272, 128}, {272, 128}},  // 8
    {{256, 144}, {256, 144}, {272, 144}, {272, 144}},  // 9
    {{256, 160}, {256, 160}, {272, 160}, {272, 160}},  // 10
    {{256, 176}, {256, 176}, {272, 176}, {272, 176}},  // 11
    {{256, 192}, {256, 192}, {272, 192}, {272, 192}},  // 12
    {{256, 208}, {256, 208}, {272, 208}, {272, 208}},  // 13
    {{256, 224}, {272, 224}, {256, 240}, {272, 240}},  // 14
};

Rect item_cell(int kind, int frame) {
  const int left = ITEM_CELL[kind][frame][0], top = ITEM_CELL[kind][frame][1];
  const int height = kind == 4 && frame == 2 ? 12 : 16;
  return Rect{left, top, left + 16, top + height};
}

bool outside_area(const Enemy& e) { return e.x < -40 || e.x > 360 || e.y < -40 || e.y > 520; }

void move_item(Enemy& e) {
  e.age += 1;
  // Items ride on the scrolling ground in the stage; once the ship is lost they stop.
  if (Player.life > 0 && !boss_phase) e.y += ScrollSpeed;
  e.x += e.vx;
  e.y += e.vy;
  if (FrameCounters.cycle26 == 0) {
    e.frame += 1;
    if (e.frame > 3) e.frame = 0;
  }
  if (!outside_area(e)) return;
  e.active = 0;
  // Kind 0 is the boss item: losing it after its drop fails the rescue.
  if (e.param == 0 && EndingClock >= BOSS_ITEM_DROP_CLOCK) RescueState = 0;
}

// The marker floats above the item and bobs by two pixels over 51 frames.
void draw_marker(const Enemy& e) {
  if (!(e.aux > -1 && e.aux < MARKER_COUNT)) return;  // no such marker picture
  const int m = static_cast<int>(e.aux);
  const int b = FrameCounters.cycle51 < 25 ? -2 : 0;
  Rect dst{static_cast<int>(e.x - 16), static_cast<int>(e.y - 24) + b, static_cast<int>(e.x + 16),
           static_cast<int>(e.y - 8) + b};
  Rect src{288, 16 * m, 320, 16 * m + 16};
  clip_sprite_to_playfield(dst, src);
  blt_fast(back_buffer(), dst.left, dst.top, picture_surface(SPRITE_PICTURE), src, true);
}

void draw_item(const Enemy& e) {
  // Only the kinds with pictures are drawn (the stage places 1..14, the boss phase 0).
  if (e.param >= 0 && e.param < ITEM_KINDS && e.frame >= 0 && e.frame <= 3)
    blit_sprite_clipped(e.x, e.y, 8, 8, item_cell(e.param, e.frame), COPY_FAST);
  if (e.age >= 0 && e.age < MARKER_AGE_LIMIT && e.aux != NO_MARKER) draw_marker(e);
}

}  // namespace

void update_draw_items() {
  for (Enemy& e : Item)
    if (e.active) move_item(e);
  for (const Enemy& e : Item)
    if (e.active) draw_item(e);
}

}  // namespace nova
