// Drawing toolkit of the painters: shapes, shading, glows, noise and the layout PRNG.
#include "paint.h"

namespace nova::assets {

// The smaller ratio is used so the whole design fits, and the spare room is split evenly on the
// other axis: a 50 x 50 design in a 200 x 100 rect gets scale 2 and a left margin of 50.
Canvas canvas_for(Image& image, Rect r, float design_w, float design_h) {
  const float s = std::min(r.width() / design_w, r.height() / design_h);
  return {&image, r, r.left + (r.width() - design_w * s) * 0.5f, r.top + (r.height() - design_h * s) * 0.5f, s};
}

Canvas placed(Image& image, Rect clip, Vec2 c, float w, float h, float scale, float turn) {
  // The canvas turns about its origin, the design's top-left corner, so the turned half-diagonal
  // is taken off c to bring the design's centre onto c.
  const Vec2 half = rotate({w * scale / 2, h * scale / 2}, turn);
  Canvas cv{&image, clip, c.x - half.x, c.y - half.y, scale, turn};
  // Only the pixels the turned design rectangle can touch.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 k : {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}) {
    const Vec2 p = cv.to_pixel(k);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // The extra pixel on each side keeps partly covered edge pixels; the intersection never widens
  // the caller's clip.
  cv.clip = intersect(clip, {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                             static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1});
  return cv;
}

Canvas cell_canvas(Image& image, Rect r) {
  return {&image, r, static_cast<float>(r.left), static_cast<float>(r.top), 1.0f};
}

float sd_segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float bb = dot(ba, ba);
  // Clamping makes the distance run to the nearer end point beyond the segment; when a equals b it
  // becomes the distance to that point.
  const float h = bb > 0 ? clamp01(dot(pa, ba) / bb) : 0;
  return length(pa - ba * h);
}

float sd_polygon(Vec2 p, const std::vector<Vec2>& v) {
  const std::size_t n = v.size();
  float d = dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const float ee = dot(e, e);
    const Vec2 b = w - e * (ee > 0 ? clamp01(dot(w, e) / ee) : 0);
    d = std::min(d, dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<Vec2> mirrored(const std::vector<Vec2>& right, float axis) {
  std::vector<Vec2> out(right);
  // Walking backwards continues the outline up the other side, so the result is one closed loop.
  // With axis 10, (14, 3) becomes (6, 3).
  for (auto it = right.rbegin(); it != right.rend(); ++it) {
    if (std::fabs(it->x - axis) < 1e-4f) continue;  // points on the axis appear once
    out.push_back({2 * axis - it->x, it->y});
  }
  return out;
}

std::vector<Vec2> transformed(const std::vector<Vec2>& pts, Vec2 c, float radians, float sx, float sy) {
  std::vector<Vec2> out;
  out.reserve(pts.size());
  for (Vec2 p : pts) {
    // Rotation comes first, so sx and sy stretch along the fixed axes and not along the turned
    // shape's own.
    Vec2 q = rotate(p - c, radians);
    out.push_back({c.x + q.x * sx, c.y + q.y * sy});
  }
  return out;
}

Rgb shade_metal(const Metal& m, const Frag& f, float scale) {
  const float inside = -f.d;                               // design units from the edge
  const float slope = 1 - smoothstep(0, m.bevel, inside);  // 1 on the rim, 0 on the top
  const float nz = 1.0f;
  float nx = f.n.x * slope * 1.6f, ny = f.n.y * slope * 1.6f;
  const float inv = 1 / std::sqrt(nx * nx + ny * ny + nz * nz);
  nx *= inv;
  ny *= inv;
  const float lz = 0.62f, lx = -0.48f, ly = -0.62f;  // light from the upper left
  const float lambert = std::max(0.0f, nx * lx + ny * ly + nz * inv * lz);
  // Specular: reflect the light about the normal, viewer straight above.
  const float rz = 2 * lambert * (nz * inv) - lz;
  const float highlight = std::pow(std::max(0.0f, rz), 18.0f) * m.shine;
  Rgb c = m.base * (0.35f + 0.85f * lambert) + Rgb{1, 1, 1} * highlight;
  const float rim_t = 1 - smoothstep(0, m.rim_width, inside * scale);
  return mix(c, c * (1 - m.rim), rim_t);
}

Rgb shade_glass(Rgb tint, const Frag& f, Vec2 centre, float radius) {
  const Vec2 q = (f.p - centre) * (1 / radius);
  // q is measured in radii, so the reflection sits up and to the left and fades out about 0.45
  // radii from its middle.
  const float hl = std::max(0.0f, 1 - length(q - Vec2{-0.35f, -0.45f}) * 2.2f);
  const float depth = clamp01(0.55f + 0.45f * q.y);
  Rgb c = tint * (0.5f + 0.6f * depth);
  return c + Rgb{0.9f, 0.95f, 1.0f} * (hl * hl * 0.9f) + tint * (0.4f * (1 - smoothstep(0, 1.0f, -f.d)));
}

void glow(const Canvas& cv, Vec2 c, float radius, Rgb colour, float power) {
  Canvas g = cv;
  const Vec2 pc = cv.to_pixel(c);
  const float pr = radius * cv.scale;
  // Light reaches zero at the radius, so trimming the clip to the circle's box only saves work; a
  // turned canvas needs no larger box.
  g.clip = intersect(cv.clip, {static_cast<int>(std::floor(pc.x - pr)), static_cast<int>(std::floor(pc.y - pr)),
                               static_cast<int>(std::ceil(pc.x + pr)) + 1, static_cast<int>(std::ceil(pc.y + pr)) + 1});
  add_light(g, [&](Vec2 p) {
    const float t = 1 - clamp01(length(p - c) / radius);
    return colour * std::pow(t, power);
  });
}

void glow_ellipse(const Canvas& cv, Vec2 c, float rx, float ry, Rgb colour, float power) {
  add_light(cv, [&](Vec2 p) {
    // Dividing by each radius turns the ellipse into a unit circle. The whole clip is visited
    // here, so cost follows the clip's size.
    const float qx = (p.x - c.x) / rx, qy = (p.y - c.y) / ry;
    const float t = 1 - clamp01(std::sqrt(qx * qx + qy * qy));
    return colour * std::pow(t, power);
  });
}

void glow_line(const Canvas& cv, Vec2 a, Vec2 b, float radius, Rgb colour, float power) {
  add_light(cv, [&](Vec2 p) {
    // The segment distance is clamped at its ends, which gives the glow round caps.
    const float t = 1 - clamp01(sd_segment(p, a, b) / radius);
    return colour * std::pow(t, power);
  });
}

Rgb fire_ramp(float t) {
  t = clamp01(t);
  // Neighbouring pieces share their end colours, so the ramp has no jump; t = 0.525 is halfway
  // through the middle piece.
  if (t < 0.35f) return mix(hex(0x300400), hex(0xC02808), t / 0.35f);
  if (t < 0.7f) return mix(hex(0xC02808), hex(0xFFA020), (t - 0.35f) / 0.35f);
  return mix(hex(0xFFA020), hex(0xFFFFE0), (t - 0.7f) / 0.3f);
}

std::uint32_t hash32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
  // The casts come before the multiplications so that negative coordinates wrap as unsigned
  // values.
  return hash32(static_cast<std::uint32_t>(x) * 0x9E3779B1U + static_cast<std::uint32_t>(y) * 0x85EBCA77U +
                seed * 0xC2B2AE3DU);
}

// Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
float hash01(int x, int y, std::uint32_t seed) { return (hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

namespace {

int wrap(int v, int period) {
  if (period <= 0) return v;
  v %= period;
  // The remainder keeps the sign of v: -1 with period 8 gives -1, moved here to 7.
  return v < 0 ? v + period : v;
}

}  // namespace

float value_noise(float x, float y, std::uint32_t seed, int px, int py) {
  // floor, not a plain cast, keeps cells even across zero: -0.25 lies in cell -1 at 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = hash01(wrap(ix, px), wrap(iy, py), seed), b = hash01(wrap(ix + 1, px), wrap(iy, py), seed);
  const float c = hash01(wrap(ix, px), wrap(iy + 1, py), seed), d = hash01(wrap(ix + 1, px), wrap(iy + 1, py), seed);
  return lerp(lerp(a, b, sx), lerp(c, d, sx), sy);
}

float fbm(float x, float y, std::uint32_t seed, int octaves, int px, int py) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * value_noise(x, y, seed + 101u * i, px, py);
    norm += amp;
    x *= 2;
    y *= 2;
    // Periods double with the frequency so every octave repeats over the same distance; 0 stays 0,
    // meaning no wrapping.
    px *= 2;
    py *= 2;
    amp *= 0.5f;
  }
  // Dividing by the summed amplitudes (0.875 for three octaves) restores the 0..1 range; octaves
  // must be at least 1.
  return sum / norm;
}

std::uint32_t Rng::next() {
  // Each draw moves the state on, so adding or removing one changes every later decision made from
  // the same seed.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Rng::uniform(float lo, float hi) { return lo + (hi - lo) * ((next() >> 8) * (1.0f / 16777216.0f)); }

// hi must not be below lo. For 2 to 5 the remainder by 4 is 0 to 3, so both ends can occur.
int Rng::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }

}  // namespace nova::assets
