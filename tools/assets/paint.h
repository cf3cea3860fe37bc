// Drawing toolkit of the painters: canvases, distance-field shapes, shading, glows, noise, a PRNG.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image.h"

namespace nova::assets {

constexpr float PI_F = 3.14159265358979f;

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Vec2 rotate(Vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// A painting target: a clip rectangle of an image and a design space mapped onto it.
// Pixel = origin + scale * design; painters draw in design units (often the cell's own pixels).
struct Canvas {
  Image* image = nullptr;
  Rect clip;
  float ox = 0, oy = 0, scale = 1;
  float turn = 0;  // radians the design is turned clockwise on screen about the origin

  Vec2 to_design(float px, float py) const {
    Vec2 d{px - ox, py - oy};
    if (turn != 0) d = rotate(d, -turn);
    return {d.x / scale, d.y / scale};
  }
  Vec2 to_pixel(Vec2 design) const {
    Vec2 d = design * scale;
    if (turn != 0) d = rotate(d, turn);
    return {ox + d.x, oy + d.y};
  }
};
// A canvas placing a design of size w x h with its centre at pixel c, scaled and turned.
Canvas placed(Image& image, Rect clip, Vec2 c, float design_w, float design_h, float scale, float turn);
// A canvas of design size w x h fitted into rect r (uniform scale, centred).
Canvas canvas_for(Image& image, Rect r, float design_w, float design_h);
// A canvas whose design units are the pixels of rect r, origin at its top-left corner.
Canvas cell_canvas(Image& image, Rect r);

// One pixel of a shape being filled: design position, signed distance (design units, negative
// inside), its gradient (outward normal) and the pixel coverage.
struct Frag {
  Vec2 p;
  float d;
  Vec2 n;
  float coverage;
};

enum class Mode { Over, OverSolid, Add };

// Depth (design units) inside a shape within which fill() computes the edge normal; wider than
// every bevel the painters use.
constexpr float GRADIENT_BAND = 8.0f;

// Fill the pixels of the canvas where sdf(p) < 0, coloured by shade(frag) -> {Rgb, alpha}.
struct Paint {
  Rgb c;
  float a = 1;
};
template <class Sdf, class Shade>
void fill(const Canvas& cv, Sdf&& sdf, Shade&& shade, Mode mode = Mode::OverSolid) {
  Image& img = *cv.image;
  const Rect r = intersect(cv.clip, img.bounds());
  const float e = 0.5f / cv.scale;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const Vec2 p = cv.to_design(x + 0.5f, y + 0.5f);
      const float d = sdf(p);
      const float cov = clamp01(0.5f - d * cv.scale);
      if (cov <= 0) continue;
      // The normal only matters near the edge (bevels); deeper inside it is not needed.
      Vec2 n{0, -1};
      if (-d < GRADIENT_BAND) {
        n = {sdf(Vec2{p.x + e, p.y}) - sdf(Vec2{p.x - e, p.y}), sdf(Vec2{p.x, p.y + e}) - sdf(Vec2{p.x, p.y - e})};
        const float len = length(n);
        n = len > 1e-6f ? n * (1 / len) : Vec2{0, -1};
      }
      const Paint pt = shade(Frag{p, d, n, cov});
      const float a = cov * pt.a;
      if (a <= 0) continue;
      if (mode == Mode::Add) {
        img.add(x, y, pt.c * a);
      } else {
        img.blend(x, y, pt.c, a);
        if (mode == Mode::OverSolid && a >= 0.5f) img.mark_solid(x, y);
      }
    }
}

// Per-pixel additive light: add(p) -> Rgb for every pixel of the canvas clip.
template <class Fn>
void add_light(const Canvas& cv, Fn&& fn) {
  Image& img = *cv.image;
  const Rect r = intersect(cv.clip, img.bounds());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) img.add(x, y, fn(cv.to_design(x + 0.5f, y + 0.5f)));
}

// Per-pixel opaque colour: paint(p) -> Rgb written over every pixel of the clip.
template <class Fn>
void paint_all(const Canvas& cv, Fn&& fn, bool solid) {
  Image& img = *cv.image;
  const Rect r = intersect(cv.clip, img.bounds());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      img.set(x, y, fn(cv.to_design(x + 0.5f, y + 0.5f)));
      if (solid) img.mark_solid(x, y);
    }
}

// Signed distance functions (design units).
inline float sd_circle(Vec2 p, Vec2 c, float r) { return length(p - c) - r; }
inline float sd_ellipse(Vec2 p, Vec2 c, float rx, float ry) {
  const float px = p.x - c.x, py = p.y - c.y;
  const float k0 = std::sqrt((px / rx) * (px / rx) + (py / ry) * (py / ry));
  const float k1 = std::sqrt((px / (rx * rx)) * (px / (rx * rx)) + (py / (ry * ry)) * (py / (ry * ry)));
  return k1 > 1e-6f ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
}
inline float sd_box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
  const float qx = std::fabs(p.x - c.x) - half.x + round, qy = std::fabs(p.y - c.y) - half.y + round;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - round;
}
float sd_segment(Vec2 p, Vec2 a, Vec2 b);
inline float sd_capsule(Vec2 p, Vec2 a, Vec2 b, float r) { return sd_segment(p, a, b) - r; }
float sd_polygon(Vec2 p, const std::vector<Vec2>& pts);
inline float sd_union(float a, float b) { return std::min(a, b); }
inline float sd_cut(float a, float b) { return std::max(a, -b); }
inline float sd_smooth_union(float a, float b, float k) {
  const float h = clamp01(0.5f + 0.5f * (b - a) / k);
  return lerp(b, a, h) - k * h * (1 - h);
}
// A polygon given for its right half (x >= axis) mirrored about the vertical line x = axis.
std::vector<Vec2> mirrored(const std::vector<Vec2>& right_half, float axis);
// Points transformed: rotate about c by radians, then scale about c.
std::vector<Vec2> transformed(const std::vector<Vec2>& pts, Vec2 c, float radians, float sx = 1, float sy = 1);

// Lighting of a raised, bevelled shape lit from the upper left.
struct Metal {
  Rgb base;
  float bevel = 2.0f;      // width of the rounded rim in design units
  float shine = 0.6f;      // strength of the specular highlight
  float rim = 0.85f;       // darkening of the outermost rim (outline)
  float rim_width = 0.9f;  // pixels
};
Rgb shade_metal(const Metal& m, const Frag& f, float scale);
// A glassy canopy: dark tint with a bright reflection toward the light.
Rgb shade_glass(Rgb tint, const Frag& f, Vec2 centre, float radius);

// Soft additive glow: colour * falloff(r / radius); falloff exponent controls the softness.
void glow(const Canvas& cv, Vec2 c, float radius, Rgb colour, float power = 2.0f);
void glow_ellipse(const Canvas& cv, Vec2 c, float rx, float ry, Rgb colour, float power = 2.0f);
// Soft additive glow along a segment.
void glow_line(const Canvas& cv, Vec2 a, Vec2 b, float radius, Rgb colour, float power = 2.0f);

// Fire colour ramp: t 0 (dark red) .. 1 (white-yellow).
Rgb fire_ramp(float t);

// Deterministic hashing noise.
std::uint32_t hash32(std::uint32_t x);
std::uint32_t hash2(int x, int y, std::uint32_t seed);
float hash01(int x, int y, std::uint32_t seed);
// Smooth value noise in 0..1; period > 0 wraps the lattice (tileable along that axis).
float value_noise(float x, float y, std::uint32_t seed, int period_x = 0, int period_y = 0);
float fbm(float x, float y, std::uint32_t seed, int octaves, int period_x = 0, int period_y = 0);

// splitmix64: the generator's only source of random layout decisions, seeded per picture.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint32_t next();
  float uniform(float lo, float hi);
  int range(int lo, int hi);  // inclusive
  bool chance(float p) { return uniform(0, 1) < p; }

 private:
  std::uint64_t state_;
};

}  // namespace nova::assets
