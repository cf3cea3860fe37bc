// Small drawing helpers of the player subsystem: axis-aligned quads and sprite-sheet copies
// trimmed at the playfield's edges.
#pragma once
#include <cstdint>

#include "render/surface.h"

namespace nova {

// Picture surface of the sprite sheet ("graph\sprite2d01.gfx") in the play set.
constexpr int SPRITE_SHEET_PICTURE = 12;
constexpr int PLAYFIELD_W = 320;
constexpr int PLAYFIELD_H = 480;

constexpr std::uint32_t WHITE_ARGB = 0xFFFFFFFFu;
// A grey level in all four bytes (alpha included): the fading idiom of the additive presets.
constexpr std::uint32_t grey4(int g) { return static_cast<std::uint32_t>(g & 0xFF) * 0x01010101u; }
// White with the given alpha.
constexpr std::uint32_t white_alpha(int a) { return (static_cast<std::uint32_t>(a & 0xFF) << 24) | 0x00FFFFFFu; }

// QuadBatch as the rectangle left..right × top..bottom (corners top-left, top-right,
// bottom-right, bottom-left), one colour, texture cell u0..u1 × v0..v1.
void put_quad(float left, float top, float right, float bottom, std::uint32_t colour, float u0, float v0, float u1,
              float v1);

// Which playfield edges a copy is trimmed at.
enum TrimEdges : unsigned {
  TRIM_LEFT = 1,
  TRIM_TOP = 2,
  TRIM_RIGHT = 4,
  TRIM_BOTTOM = 8,
  TRIM_ALL = 15,
};

// Where dst passes one of the given playfield edges, cut it there and cut src by the same
// amount, so the visible part of the sprite stays in place.
void trim_to_playfield(Rect& dst, Rect& src, unsigned edges);

// Copy src of the sprite sheet onto dst of the back buffer with the colour key, after trimming.
// fast: the one-to-one copy at dst's corner; otherwise the rectangle copy onto dst. A rectangle
// left empty or outside (a sprite wholly off the screen) is refused by the copy: nothing drawn.
void copy_sheet_sprite(Rect dst, Rect src, unsigned edges, bool fast);

}  // namespace nova
