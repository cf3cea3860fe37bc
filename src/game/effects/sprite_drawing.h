// Drawing helpers shared by the bullet and particle pools: the clipped sprite copy and the
// turned quad.
#pragma once
#include "render/surface.h"

namespace nova {

// Picture surface of the 2D sprites ("graph\sprite2d01.gfx").
constexpr int SPRITE_PICTURE = 12;

// How a clipped sprite is copied: a rectangle copy with its own destination rectangle (stretched
// when trimming left the two sizes different), or the one-to-one copy placed at the trimmed
// destination's top-left corner.
enum SpriteCopy { COPY_RECT, COPY_FAST };

// Copy `src` from the sprite picture to the back buffer with the colour key, onto the rectangle
// trunc(x - half_w), trunc(y - half_h) .. trunc(x + half_w), trunc(y + half_h). Where that
// rectangle passes an edge of the 320 x 480 playfield the source is trimmed by as much, so a
// sprite half off the screen shows its remaining half in place.
void blit_sprite_clipped(float x, float y, int half_w, int half_h, Rect src, SpriteCopy copy);

// The playfield trimming alone (exposed for tests): dst and src adjusted in place.
void clip_sprite_to_playfield(Rect& dst, Rect& src);

// Corner k of QuadBatch at distance `radius` from (x, y) in game direction
// trunc(heading + 315), + 45, + 135, + 225 (k = 0..3): the picture's top edge faces `heading`.
void set_turned_corners(float x, float y, float heading, double radius);

// Texture coordinates of the four corners for the cell left, top - right, bottom.
void set_quad_cell(float left, float top, float right, float bottom);

// One level in all four bytes (alpha, red, green, blue): the fading idiom of the additive presets.
inline unsigned grey_level(int c) {
  const unsigned g = static_cast<unsigned>(c) & 0xFFu;
  return (g << 24) | (g << 16) | (g << 8) | g;
}

// The same colour on all four corners.
void set_quad_colour(unsigned colour);

}  // namespace nova
