// The clipped sprite copy and the turned quad of the bullet and particle pools.
#include "game/effects/sprite_drawing.h"

#include <cmath>

#include "core/random.h"
#include "core/trig.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

namespace {
constexpr int PLAYFIELD_WIDTH = 320;
constexpr int PLAYFIELD_HEIGHT = 480;
}  // namespace

void clip_sprite_to_playfield(Rect& dst, Rect& src) {
  if (dst.left < 0) {
    src.left -= dst.left;
    dst.left = 0;
  }
  if (dst.right > PLAYFIELD_WIDTH) {
    src.right -= dst.right - PLAYFIELD_WIDTH;
    dst.right = PLAYFIELD_WIDTH;
  }
  if (dst.top < 0) {
    src.top -= dst.top;
    dst.top = 0;
  }
  if (dst.bottom > PLAYFIELD_HEIGHT) {
    src.bottom -= dst.bottom - PLAYFIELD_HEIGHT;
    dst.bottom = PLAYFIELD_HEIGHT;
  }
}

void blit_sprite_clipped(float x, float y, int half_w, int half_h, Rect src, SpriteCopy copy) {
  Rect dst{static_cast<int>(x - half_w), static_cast<int>(y - half_h), static_cast<int>(x + half_w),
           static_cast<int>(y + half_h)};
  clip_sprite_to_playfield(dst, src);
  // A sprite wholly off the playfield leaves an empty or inverted rectangle, which the copy
  // refuses: nothing is drawn.
  if (copy == COPY_FAST) {
    blt_fast(back_buffer(), dst.left, dst.top, picture_surface(SPRITE_PICTURE), src, true);
  } else {
    blt(back_buffer(), dst, picture_surface(SPRITE_PICTURE), src, true);
  }
}

void set_turned_corners(float x, float y, float heading, double radius) {
  static constexpr int turn[4] = {315, 45, 135, 225};
  for (int k = 0; k < 4; ++k) {
    // The sum is exact in double; only then is it truncated.
    const double a = deg_to_rad(static_cast<int>(static_cast<double>(heading) + turn[k]));
    QuadBatch[k].sx = static_cast<float>(x + nova::cos(a) * radius);
    QuadBatch[k].sy = static_cast<float>(y + nova::sin(a) * radius);
  }
}

void set_quad_cell(float left, float top, float right, float bottom) {
  QuadBatch[0].tu = left;
  QuadBatch[0].tv = top;
  QuadBatch[1].tu = right;
  QuadBatch[1].tv = top;
  QuadBatch[2].tu = right;
  QuadBatch[2].tv = bottom;
  QuadBatch[3].tu = left;
  QuadBatch[3].tv = bottom;
}

void set_quad_colour(unsigned colour) {
  for (QuadVertex& v : QuadBatch) v.color = colour;
}

}  // namespace nova
