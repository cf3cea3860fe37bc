// The table of cells: every rectangle of every picture that the game draws from.
#pragma once
#include <string>
#include <vector>

#include "image.h"

namespace nova::assets {

// How the game puts a cell on the screen; it decides how the cell is painted.
enum class DrawKind {
  Keyed,      // textured quad, opaque, black texels transparent
  Alpha,      // textured quad blended by vertex alpha, black transparent
  Additive,   // textured quad added to the picture: a glow on black
  BlitKeyed,  // rectangle copy with black as the colour key
  Blit,       // rectangle copy without colour key: every pixel shows
};

struct Cell;
using PaintFn = void (*)(Image&, const Cell&);

struct Cell {
  std::string page;  // picture file stem, e.g. "sprite01"
  Rect rect;         // pixels of the picture
  std::string name;  // unique label, e.g. "explosion 3"
  std::string use;   // what it shows; cells of one use may share pixels
  DrawKind draw;
  bool rotated;       // drawn turned: the picture faces along its top edge
  int variant;        // painter-specific choice (item kind, left or right, ...)
  int frame, frames;  // place in its animation
  PaintFn paint;      // nullptr: the pixels are painted by a cell it shares them with
};

const std::vector<Cell>& cell_table();
std::vector<const Cell*> cells_on(const std::string& page);
// Cells of different uses whose rectangles the game makes overlap on purpose.
bool uses_may_share(const std::string& a, const std::string& b);

// A texture-page rectangle in page fractions turned into the pixels it covers.
Rect uv_rect(double u0, double v0, double u1, double v1);

struct PictureInfo {
  std::string name;  // file stem
  int width, height;
  bool shipped_as_gfz;  // also written as a damaged JPEG the launcher converts
};
const std::vector<PictureInfo>& picture_list();
const PictureInfo* find_picture(const std::string& name);

}  // namespace nova::assets
