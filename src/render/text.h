// A small built-in bitmap font for the few texts drawn straight onto a surface.
#pragma once
#include <cstdint>

#include "render/surface.h"

namespace nova {

constexpr int TEXT_CELL_WIDTH = 12;  // 5 x 7 glyphs drawn twice their size, one column apart
constexpr int TEXT_CELL_HEIGHT = 16;

// Draw text with its top-left corner at (x, y) on a transparent background, clipped to the
// surface. Upper-case letters, digits, space and "%-.:" are drawn; other characters leave a gap.
void draw_text(Surface& surface, int x, int y, const char* text, std::uint16_t colour);

}  // namespace nova
