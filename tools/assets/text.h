// Text of the pictures (labels, digits, captions, monitor lines) rendered through FreeType.
#pragma once
#include <string>

#include "image.h"

namespace nova::assets {

enum class Font { Bold, Regular, Condensed, Mono, Serif };

struct TextStyle {
  Font font = Font::Bold;
  float size = 12;         // pixel height of the em square
  float x_scale = 1;       // horizontal squeeze (for cells that the game stretches)
  Rgb top = {1, 1, 1};     // fill gradient from the top of the glyphs...
  Rgb bottom = {1, 1, 1};  // ...to their baseline
  Rgb outline = {0, 0, 0};
  float outline_px = 0;  // 0: no outline
  Rgb glow = {0, 0, 0};
  float glow_px = 0;   // 0: no glow (additive halo around the glyphs)
  float tracking = 0;  // extra pixels between letters
  bool solid = true;   // mark the fill and outline as opaque pixels
};

enum class Align { Centre, Left, Right };

// Draw text centred vertically in box (horizontally by align), shrinking the size until it fits.
// Lines are separated by '\n'. Returns false when no font could be loaded (nothing is drawn).
bool draw_text(Image& img, Rect box, const std::string& text, TextStyle style, Align align = Align::Centre);

// True when the fonts were found; the generator refuses to run without them.
bool fonts_available();

}  // namespace nova::assets
