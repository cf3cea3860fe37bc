// Shared look of the painters: the palette, and helpers to paint shaded parts into cells.
#pragma once
#include <vector>

#include "cells.h"
#include "paint.h"

namespace nova::assets {

namespace palette {
// The player: silver-blue hull, blue accents, a red glowing hand.
constexpr Rgb HULL = hex(0xC4D2EA), HULL_DARK = hex(0x6A7C9C), ACCENT = hex(0x2E6AD8), CANOPY = hex(0x38C8F0);
constexpr Rgb HAND = hex(0xD03020), HAND_GLOW = hex(0xFF4A2A), PLASMA = hex(0x60A0FF);
// Enemies: warm metals with glowing cores.
constexpr Rgb BRONZE = hex(0xB8783E), COPPER = hex(0xC8603A), RUST = hex(0x8A3A22), IRON = hex(0x54505A),
              STEEL = hex(0x8A8890), CORE = hex(0xFFC040), CORE_HOT = hex(0xFFF0A0), EYE = hex(0xFF5030);
// The boss: dark plated iron, gold trim, a violet-hot core.
constexpr Rgb BOSS_PLATE = hex(0x5A4A5E), BOSS_DARK = hex(0x2C2232), BOSS_TRIM = hex(0xC89A48),
              BOSS_CORE = hex(0xFF3CA0), BOSS_GLOW = hex(0xFF80D0);
// Night scenery.
constexpr Rgb SEA_DEEP = hex(0x061428), SEA = hex(0x0C2A4A), CITY = hex(0x26303E), CITY_LIGHT = hex(0xFFB050),
              CITY_CYAN = hex(0x50E0FF);
constexpr Rgb WHITE = {1, 1, 1};
}  // namespace palette

// The cell's own pixels as design units.
inline Canvas cell_cv(Image& img, const Cell& c) { return cell_canvas(img, c.rect); }
// A design space of w x h fitted into the cell.
inline Canvas design_cv(Image& img, const Cell& c, float w, float h) { return canvas_for(img, c.rect, w, h); }

// A raised metal part: the shape filled with bevelled, lit metal.
template <class Sdf>
void metal_part(const Canvas& cv, Sdf&& sdf, const Metal& m) {
  fill(cv, sdf, [&](const Frag& f) { return Paint{shade_metal(m, f, cv.scale)}; });
}
// A metal part whose base colour varies over the shape.
template <class Sdf, class Base>
void metal_part_by(const Canvas& cv, Sdf&& sdf, Metal m, Base&& base) {
  fill(cv, sdf, [&](const Frag& f) {
    m.base = base(f.p);
    return Paint{shade_metal(m, f, cv.scale)};
  });
}
// A flat coloured detail (stripe, panel line) laid over a part; alpha below 1 tints.
template <class Sdf>
void detail(const Canvas& cv, Sdf&& sdf, Rgb c, float a = 1) {
  fill(cv, sdf, [&](const Frag&) { return Paint{c, a}; });
}
// A glowing light: a solid bright centre and an additive halo.
void lamp(const Canvas& cv, Vec2 c, float r, Rgb colour, float halo = 2.5f);
// Glass canopy.
template <class Sdf>
void canopy(const Canvas& cv, Sdf&& sdf, Rgb tint, Vec2 centre, float radius) {
  fill(cv, sdf, [&](const Frag& f) { return Paint{shade_glass(tint, f, centre, radius)}; });
}

}  // namespace nova::assets

namespace nova::assets {

// For sprites copied with the colour key: clear glow pixels darker than threshold (0..1) so a
// faint halo does not show as a dark fringe, and mark the rest opaque.
void key_glow(Image& img, Rect r, float threshold);
// Enemy shots: every shown pixel on the border of the shown shape takes the bright colour rim, so
// the shot's outer edge stands off the dark ground and the hulls it passes over.
void rim_keyed(Image& img, Rect r, Rgb rim);
// Items: every hidden pixel beside a shown one takes the dark colour (kept visibly non-black), a
// 1-pixel outline that no shot has.
void outline_keyed(Image& img, Rect r, Rgb dark);
// Enemies over the dark city: the shown pixels of the cell lifted by gain (each enemy class as
// a whole must stand 3:1 off the ground under it), and its brightest tenth turned toward the
// class's accent colour, so that classes of one orange fleet tell apart at a glance.
void class_accent(Image& img, const Cell& c, float gain, Rgb accent);
// Cells the game draws magnified many times (nearest sampling): every shown pixel's lightness
// snapped to one of `steps` flat tones (its hue kept), so smooth shading does not turn into a
// mosaic of near-equal blocks, and the shape closed by a 1-pixel dark outline.
void flat_pixel_art(Image& img, Rect r, int steps, Rgb outline);

}  // namespace nova::assets
