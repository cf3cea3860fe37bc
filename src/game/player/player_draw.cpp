// Quad and sprite-sheet copy helpers of the player subsystem.
#include "game/player/player_draw.h"

#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

void put_quad(float left, float top, float right, float bottom, std::uint32_t colour, float u0, float v0, float u1,
              float v1) {
  QuadVertex* q = QuadBatch;
  q[0].sx = left;
  q[0].sy = top;
  q[1].sx = right;
  q[1].sy = top;
  q[2].sx = right;
  q[2].sy = bottom;
  q[3].sx = left;
  q[3].sy = bottom;
  q[0].tu = u0;
  q[0].tv = v0;
  q[1].tu = u1;
  q[1].tv = v0;
  q[2].tu = u1;
  q[2].tv = v1;
  q[3].tu = u0;
  q[3].tv = v1;
  for (int i = 0; i < 4; ++i) q[i].color = colour;
}

void trim_to_playfield(Rect& dst, Rect& src, unsigned edges) {
  if ((edges & TRIM_LEFT) && dst.left < 0) {
    // dst.left is negative here, so the subtraction moves src.left to the right: with dst.left at
    // -5 the source starts 5 pixels further in.
    src.left -= dst.left;
    dst.left = 0;
  }
  if ((edges & TRIM_TOP) && dst.top < 0) {
    src.top -= dst.top;
    dst.top = 0;
  }
  if ((edges & TRIM_RIGHT) && dst.right > PLAYFIELD_W) {
    src.right -= dst.right - PLAYFIELD_W;
    dst.right = PLAYFIELD_W;
  }
  if ((edges & TRIM_BOTTOM) && dst.bottom > PLAYFIELD_H) {
    src.bottom -= dst.bottom - PLAYFIELD_H;
    dst.bottom = PLAYFIELD_H;
  }
}

void copy_sheet_sprite(Rect dst, Rect src, unsigned edges, bool fast) {
  trim_to_playfield(dst, src, edges);
  const Surface* sheet = picture_surface(SPRITE_SHEET_PICTURE);
  if (fast) {
    blt_fast(back_buffer(), dst.left, dst.top, sheet, src, true);
  } else {
    blt(back_buffer(), dst, sheet, src, true);
  }
}

}  // namespace nova
