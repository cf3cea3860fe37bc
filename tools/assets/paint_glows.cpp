// Pure lights: sparks, beams, charge glows and engine flares for the additive presets.
#include "art.h"
#include "painters.h"

namespace nova::assets {

namespace {

using namespace palette;

// Scales light by distance to the nearest cell border: zero at half a pixel or less, full from
// margin pixels inward. The exponential falloffs in these painters never reach zero by themselves,
// so without this factor a glow would end in a visible square edge. Expects p in cell pixels and
// margin above 0.5.
float fade_to_border(const Cell& c, Vec2 p, float margin) {
  const float dx = std::min(p.x, c.rect.width() - p.x), dy = std::min(p.y, c.rect.height() - p.y);
  return smoothstep(0.5f, margin, std::min(dx, dy));
}

// A four-pointed star flare with a round halo, centred in the cell.
void star(Image& img, const Cell& c, Rgb tint, float rays, float halo) {
  const Canvas cv = cell_cv(img, c);
  const Vec2 centre{c.rect.width() / 2.0f, c.rect.height() / 2.0f};
  const float R = std::min(centre.x, centre.y);
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = (p - centre) * (1 / R);
    const float r = length(q);
    // Each term is bright where one coordinate is near zero, so the two make a vertical and a
    // horizontal ray that add up to 2 at the centre.
    const float cross = std::exp(-std::fabs(q.x) * 14) + std::exp(-std::fabs(q.y) * 14);
    // With rays 0.9 and halo 0.15 the centre reaches 1.2 + 1.8 + 0.15 = 3.15, well above full
    // brightness. Both linear terms end at r = 1, which keeps the rays inside the shorter
    // half-side.
    const float k = std::exp(-r * 4) * 1.2f + cross * clamp01(1 - r) * rays + clamp01(1 - r) * halo;
    return mix(tint, WHITE, clamp01(std::exp(-r * 6))) * k * fade_to_border(c, p, 2);
  });
}

}  // namespace

void paint_star_flare(Image& img, const Cell& c) { star(img, c, hex(0x80E0FF), 0.9f, 0.15f); }

void paint_mote(Image& img, const Cell& c) { star(img, c, hex(0xA0FFD0), 0.2f, 0.05f); }

void paint_charge_flash(Image& img, const Cell& c) { star(img, c, BOSS_GLOW, 0.7f, 0.25f); }

// Brightness depends on x alone, so all rows match. Only the left and right sides are faded;
// fade_to_border would also darken the two ends and break the beam.
void paint_light_beam(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float w = static_cast<float>(c.rect.width());
  add_light(cv, [&](Vec2 p) {
    const float x = std::fabs(p.x - w / 2) / (w / 2);
    const float k = std::exp(-x * x * 9) * 0.9f + std::exp(-x * 30) * 0.6f;
    return mix(hex(0x60C0FF), WHITE, std::exp(-x * 20)) * k * smoothstep(0.5f, 3, std::min(p.x, w - p.x));
  });
}

void paint_charge_glow(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  // The fixed centre and the radius of 30 expect a 64 x 64 cell, though the border fade follows
  // the real cell size.
  const Vec2 centre{32, 32};
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = (p - centre) * (1 / 30.0f);
    const float r = length(q);
    const float ang = std::atan2(q.y, q.x);
    // The absolute cosine peaks twelve times per turn, a ray every 30 degrees, and the eighth
    // power narrows each one.
    const float rays = std::pow(std::fabs(std::cos(ang * 6)), 8.0f) * clamp01(1 - r) * 0.6f;
    const float k = std::exp(-r * 3.5f) + rays + std::exp(-std::pow((r - 0.55f) / 0.08f, 2.0f)) * 0.35f;
    return mix(hex(0xFF6020), hex(0xFFF0C0), clamp01(std::exp(-r * 5))) * k * fade_to_border(c, p, 3);
  });
}

void paint_boss_spark(Image& img, const Cell& c) {
  // Blended with the colour key: a solid four-pointed star whose arms taper, hot in the middle.
  const Canvas cv = cell_cv(img, c);
  auto sdf = [](Vec2 p) {
    const Vec2 q{std::fabs(p.x - 32), std::fabs(p.y - 32)};
    // Along an axis this reaches zero 30 pixels out, the tip of an arm; 20 pixels out the arm is
    // still 1.7 to each side. On the diagonals it would pinch in to about 6, so the circle of
    // radius 7 fills the middle.
    const float arm = std::min(q.x * 6 + q.y, q.y * 6 + q.x) - 30;
    return std::min(arm / 3.0f, length(q) - 7);
  };
  fill(cv, sdf, [](const Frag& f) {
    const float r = length(f.p - Vec2{32, 32}) / 30;
    return Paint{mix(WHITE, hex(0xFF70C0), clamp01(r * 1.4f))};
  });
}

void paint_seeker_glow(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const Vec2 centre{c.rect.width() / 2.0f, c.rect.height() / 2.0f};
  add_light(cv, [&](Vec2 p) {
    const float r = length(p - centre) / 14;
    // The ring lies 0.72 * 14, about 10 pixels, from the centre. The radius is in pixels and does
    // not grow with the cell.
    const float ring = std::exp(-std::pow((r - 0.72f) / 0.12f, 2.0f));
    return (BOSS_GLOW * ring + hex(0xFF2080) * (std::exp(-r * 3) * 0.5f)) * fade_to_border(c, p, 2);
  });
}

void paint_engine_glow(Image& img, const Cell& c) {
  // The mothership's engines: three nozzles along the lower edge and a row of running lights.
  const Canvas cv = cell_cv(img, c);
  const float flick = c.frame ? 0.8f : 1.0f;
  add_light(cv, [&](Vec2 p) {
    Rgb sum;
    for (float x : {18.0f, 32.0f, 46.0f}) {
      const float dx = (p.x - x) / 3.5f, dy = (p.y - 54) / (6 + 2 * c.frame);
      sum = sum +
            mix(PLASMA, WHITE, std::exp(-(dx * dx + dy * dy) * 2)) * (std::exp(-(dx * dx + dy * dy) * 0.5f) * flick);
    }
    for (int i = 0; i < 5; ++i) {
      const Vec2 l{12.0f + i * 10, 20};
      const float on = (i + c.frame) % 2 ? 1.0f : 0.35f;
      sum = sum + hex(0xFF5040) * (std::exp(-length(p - l) / 1.4f) * on);
    }
    return sum * fade_to_border(c, p, 3);
  });
}

}  // namespace nova::assets
