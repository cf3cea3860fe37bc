// The stage ground: a night sea (tiling every 480 rows, so b02 repeats seamlessly) with the
// launch pier on b01, a coast, a vast machine city with a chasm over the far object, and the fortress deck of the last
// page. Every picture is cut from one world, so each bottom row continues into the next top row.
#include "backgrounds.h"

#include "art.h"
#include "painters.h"

namespace nova::assets {

namespace {

using namespace palette;

constexpr float SEA_PERIOD = 480;
// Where the land begins (world rows of b03) and where the chasm of b04 opens.
constexpr float COAST_LOW = 1120, COAST_HIGH = 1300;
constexpr float CHASM_LOW = 1500, CHASM_HIGH = 1750;
// The fortress deck of b12: a round platform whose centre is where the figure rises.
constexpr float DECK_X = 187, DECK_W = 480 * 11 + 480 - 320, DECK_R = 118;

// Night sea, periodic in the world coordinate: a slow swell, long wave crests across the
// screen, and moonlight glinting on them. Kept dark: the arrival's fighters fly over it.
Rgb sea(float x, float w) {
  const float v = std::fmod(w, SEA_PERIOD);
  const float swell = fbm(x / 96, v / 40, 78, 3, 0, 12);
  // Crests: ridged noise stretched sideways; the lattice periods divide 480 rows exactly.
  const float ridge = 1 - std::fabs(fbm(x / 36, v / 8, 79, 3, 0, 60) * 2 - 1);
  const float crest = std::pow(ridge, 6.0f) * (0.4f + 0.6f * swell);
  Rgb c = mix(hex(0x030A16), hex(0x081A30), swell);
  c = c + hex(0x30496A) * (crest * 0.4f);
  // Moonlight: a broad band of soft glints down the middle of the sea, never as bright as a shot.
  const float band = std::exp(-std::pow((x - 200) / 90, 2.0f));
  const int gx = static_cast<int>(std::floor(x / 8)), gy = static_cast<int>(std::floor(v / 4));
  const float h = hash01(gx, gy, 4242);
  if (h > 0.96f - 0.05f * band) {
    const Vec2 centre{(gx + 0.5f) * 8, (gy + 0.5f) * 4};
    const float dx = (x - centre.x) / 2.6f, dy = (v - centre.y) / 0.8f;
    c = c + hex(0x7888A0) * (std::exp(-(dx * dx + dy * dy)) * (0.2f + 0.4f * band) * ridge);
  }
  return c + hex(0x102030) * (band * 0.3f);
}

// One rooftop of the machine city.
struct Roof {
  float x0, y0, x1, y1;  // world rectangle (y is the world coordinate, growing upward)
  float height;          // 0..1
  std::uint32_t seed;
};

// The city is cut into 96-unit blocks with roads between; each block holds one to four roofs.
// The grid is shifted so that no road or roof edge runs along a picture's top or bottom row:
// picture boundaries (multiples of 480) fall 52 units into a block, inside its roofs, and an
// avenue runs across the middle of every picture, where one district gives way to the next.
constexpr float GRID_SHIFT = 52, BLOCK = 96, ROAD = 7;
// Built lots stand out from the open ones around them; a little less near the coast and over the
// fortress deck, whose own structures already light those pictures.
float roof_gain(float w) { return 1.7f - 0.3f * (1 - smoothstep(1300, 1420, w)) - 0.12f * smoothstep(5300, 5400, w); }
bool roof_at(float x, float w, Roof& out) {
  w += GRID_SHIFT;
  const int bx = static_cast<int>(std::floor(x / BLOCK)), by = static_cast<int>(std::floor(w / BLOCK));
  const float lx = x - bx * BLOCK, ly = w - by * BLOCK;
  if (lx < ROAD || ly < ROAD) return false;
  const std::uint32_t s = hash2(bx, by, 1001);
  const int split = s % 4;  // 0 whole, 1 two wide, 2 two high, 3 four
  const float inner = BLOCK - ROAD, gap = 4;
  float x0 = ROAD, y0 = ROAD, x1 = BLOCK, y1 = BLOCK;
  int cell = 0;
  if (split == 1 || split == 3) {
    const float mid = std::round(ROAD + inner * (0.35f + 0.3f * ((s >> 8) % 100) / 100.0f));
    if (lx < mid)
      x1 = mid - gap / 2;
    else
      x0 = mid + gap / 2, cell += 1;
    if (lx > x1 || lx < x0) return false;
  }
  if (split == 2 || split == 3) {
    // Kept clear of the picture boundary at 52 units into the block.
    const float mid = std::round(ROAD + inner * ((s >> 16) % 2 ? 0.22f : 0.64f) + ((s >> 17) % 12));
    if (ly < mid)
      y1 = mid - gap / 2;
    else
      y0 = mid + gap / 2, cell += 2;
    if (ly > y1 || ly < y0) return false;
  }
  out = {bx * BLOCK + x0,        by * BLOCK + y0 - GRID_SHIFT, bx * BLOCK + x1, by * BLOCK + y1 - GRID_SHIFT, 0,
         hash32(s + cell * 7919)};
  out.height = (out.seed % 1000) / 1000.0f;
  return true;
}

// The city's lights are dim and pale: nothing on the ground may be taken for a bullet, and every
// bullet colour (orange, red, pink, violet, green, cyan) is kept off it.
constexpr Rgb WINDOW = hex(0x4C4A44), MARKING = hex(0x3A3A36), GLASS = hex(0x2A3438);

Rgb roof_colour(const Roof& r, float x, float w) {
  static const Rgb tones[6] = {hex(0x1E242E), hex(0x24252C), hex(0x1F2832),
                               hex(0x29262A), hex(0x22262F), hex(0x1C222B)};
  // Lit from the upper left: a gentle gradient across the roof, taller roofs a little brighter.
  const float across = clamp01(0.5f + ((r.x0 + r.x1) / 2 - x + w - (r.y0 + r.y1) / 2) / 120);
  Rgb base = tones[(r.seed >> 4) % 6] * ((0.56f + 0.14f * r.height) * (0.94f + 0.12f * across));
  // Edges: a soft lit rim along the upper left, a shaded one along the lower right.
  const float dl = x - r.x0, dr = r.x1 - x, dt = r.y1 - w, db = w - r.y0;
  if (dl < 1.5f || dt < 1.5f)
    base = base * 1.16f;
  else if (dr < 1.5f || db < 1.5f)
    base = base * 0.8f;
  const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
  const float hw = (r.x1 - r.x0) / 2, hh = (r.y1 - r.y0) / 2;
  const std::uint32_t kind = (r.seed >> 12) % 7;
  const float qx = x - cx, qy = w - cy;
  if (kind == 0 && std::min(hw, hh) > 12) {  // a dome with a faint ring
    const float R = std::min(hw, hh) - 3;
    const float d = length(Vec2{qx, qy}) / R;
    const float inside = clamp01((1 - d) * R + 0.5f);  // one pixel of smooth edge
    if (inside > 0) {
      const float lit = clamp01(0.6f - 0.45f * (qx - qy) / std::min(hw, hh));
      Rgb dome = mix(hex(0x161C26), hex(0x343E4A), lit) * (1 - 0.25f * d * d);
      dome = dome + GLASS * (0.35f * clamp01(1.5f - std::fabs(d - 0.72f) * R));
      base = mix(base, dome, inside);
    }
  } else if (kind == 1) {  // vents in a row
    const float vx = std::fmod(std::fabs(qx) + 100, 8) - 4, vy = std::fmod(std::fabs(qy) + 100, 8) - 4;
    if (vx * vx + vy * vy < 5 && std::fabs(qx) < hw - 4 && std::fabs(qy) < hh - 4) base = base * 0.7f;
  } else if (kind == 2) {  // panel seams
    if (std::fabs(std::fmod(std::fabs(qx) + 100, 10) - 5) < 0.5f) base = base * 0.88f;
  } else if (kind == 3 && std::min(hw, hh) > 14 && (r.seed >> 20) % 3 == 0) {  // a landing pad
    const float d = length(Vec2{qx, qy});
    base = mix(base, MARKING, 0.5f * clamp01(1.5f - std::fabs(d - std::min(hw, hh) * 0.6f)));
    const bool h_mark =
        (std::fabs(std::fabs(qx) - 3) < 0.8f && std::fabs(qy) < 5) || (std::fabs(qx) < 3 && std::fabs(qy) < 0.8f);
    if (h_mark) base = mix(base, MARKING, 0.6f);
  } else if (kind == 4) {  // a skylight strip
    if (std::fabs(qx) < hw - 5 && std::fabs(qy) < 1.5f) base = mix(base, GLASS, 0.6f);
  } else if (kind == 5 && hw > 8 && hh > 8) {  // rows of windows, a few of them lit
    const int col = static_cast<int>(std::floor((qx + hw) / 3)), row = static_cast<int>(std::floor((qy + hh) / 5));
    const float ix = std::fmod(qx + hw + 300, 3), iy = std::fmod(qy + hh + 300, 5);
    if (std::fabs(qx) < hw - 3 && std::fabs(qy) < hh - 3 && ix < 2 && iy < 1.5f &&
        hash01(col, row, r.seed % 7919) > 0.55f)
      base = mix(base, WINDOW, 0.55f);
  }
  return base;
}

// Roads: dark asphalt with a dashed centre line on some stretches; no traffic lights.
Rgb road_colour(float x, float w) {
  const float lx = std::fmod(x + 9600, BLOCK), ly = std::fmod(w + GRID_SHIFT + 9600, BLOCK);
  Rgb c = hex(0x0E1015);
  const int col = static_cast<int>(std::floor(x / BLOCK)), row = static_cast<int>(std::floor((w + GRID_SHIFT) / BLOCK));
  if (lx < ROAD && ly >= ROAD && hash2(col, row, 71) % 3 == 0 && std::fabs(lx - 3.5f) < 0.5f &&
      std::fmod(w + 6400, 8) < 4)
    c = mix(c, MARKING, 0.5f);
  if (ly < ROAD && lx >= ROAD && hash2(col, row, 72) % 3 == 0 && std::fabs(ly - 3.5f) < 0.5f &&
      std::fmod(x + 6400, 8) < 4)
    c = mix(c, MARKING, 0.5f);
  // Shadows cast toward the lower right, longer for taller roofs.
  Roof r;
  for (float s : {2.0f, 4.0f, 6.0f})
    if (roof_at(x - s, w + s, r) && r.height * 8 > s - 1) {
      c = c * 0.6f;
      break;
    }
  return c;
}

// Pipes in world space: long horizontal runs in some 300-row bands, and vertical runs of a few
// hundred rows that end in junction boxes, so no page repeats the pipes of the page before.
float pipe_sdf(float x, float w, float& along) {
  float best = 1e9f;
  const int band = static_cast<int>(std::floor(w / 300));
  for (int b = band - 1; b <= band + 1; ++b) {
    const std::uint32_t s = hash2(b, 0, 555);
    if (s % 3 == 0) continue;
    const float wy = b * 300 + 60 + static_cast<float>((s >> 8) % 180);
    if (std::fabs(std::fmod(wy + 240, 480.0f) - 240) < 16) continue;  // keep pipes off the picture edges
    const float d = std::fabs(w - wy) - 4.5f;
    if (d < best) best = d, along = x;
  }
  constexpr float COLUMN = 160, RUN = 520;
  const int col = static_cast<int>(std::floor(x / COLUMN));
  for (int c = col - 1; c <= col + 1; ++c) {
    const float offset = static_cast<float>(hash2(c, 2, 557) % 520);
    const int run = static_cast<int>(std::floor((w + offset) / RUN));
    for (int g = run - 1; g <= run + 1; ++g) {
      const std::uint32_t s = hash2(c, g, 556);
      if (s % 3 != 0) continue;
      const float px = c * COLUMN + 20 + (s >> 8) % 120;
      const float w0 = g * RUN - offset + 40 + (s >> 16) % 60, w1 = (g + 1) * RUN - offset - 40;
      const float d = std::max(std::fabs(x - px) - 3.5f, std::max(w0 - w, w - w1));
      if (d < best) best = d, along = w;
      // A junction box at each end.
      for (float e : {w0, w1}) best = std::min(best, sd_box({x, w}, {px, e}, {7, 6}, 1.5f));
    }
  }
  return best;
}

// Landmarks: one large structure per page, so each stretch of the stage reads as its own place.
enum class Landmark { HarbourTower, RailYard, Arena, Canal, CrossTowers, Hangar, Reservoir, Plaza, TwinTowers };
struct Site {
  Landmark kind;
  float x, w;  // centre in the world
};
constexpr Site SITES[] = {
    {Landmark::HarbourTower, 70, 1372},  // b03, above the coast
    {Landmark::RailYard, 160, 1850},     // b04, above the chasm
    {Landmark::Arena, 206, 2150},        // b05
    {Landmark::Canal, 160, 2640},        // b06
    {Landmark::CrossTowers, 108, 3110},  // b07
    {Landmark::Hangar, 214, 3610},       // b08
    {Landmark::Reservoir, 116, 4070},    // b09
    {Landmark::Plaza, 212, 4560},        // b10
    {Landmark::TwinTowers, 120, 5040},   // b11
};

// A raised structure over the city: flat dark top, soft lit rim to the upper left, shadow to the
// lower right.
Rgb raised(float d, float d_shadow, Rgb top, Rgb below, Vec2 n) {
  if (d > 0) return d_shadow < 0 ? below * 0.6f : below;
  const float rim = 1 - smoothstep(0, 2.0f, -d);
  const float lit = clamp01(0.5f - 0.5f * (n.x - n.y));  // normal toward the upper left (w grows up)
  const Rgb c = mix(top, top * (0.75f + 0.6f * lit), rim);
  return mix(below, c, clamp01(0.5f - d));
}

template <class Sdf>
Rgb structure(float x, float w, Rgb top, Rgb below, Sdf&& sdf, float shadow = 6) {
  const float d = sdf(x, w);
  const float ds = sdf(x - shadow, w + shadow);
  const Vec2 n{sdf(x + 0.5f, w) - sdf(x - 0.5f, w), sdf(x, w + 0.5f) - sdf(x, w - 0.5f)};
  return raised(d, ds, top, below, n);
}

Rgb landmark(const Site& s, float x, float w, Rgb c) {
  const float qx = x - s.x, qy = w - s.w;
  switch (s.kind) {
    case Landmark::HarbourTower: {  // a round harbour tower with a ring of pale lamps
      c = structure(
          x, w, hex(0x2A3038), c,
          [&](float a, float b) {
            return length(Vec2{a - s.x, b - s.w}) - 24;
          },
          8);
      const float r = length(Vec2{qx, qy});
      if (r < 24) {
        if (std::fabs(r - 15) < 0.8f) c = c * 0.7f;
        const float ang = std::atan2(qy, qx);
        if (std::fabs(r - 19.5f) < 1.2f && std::fmod(ang * 8 / PI_F + 16, 2) < 0.5f) c = mix(c, WINDOW, 0.7f);
        if (r < 6) c = mix(c, hex(0x3A424C), clamp01(6 - r));
      }
      return c;
    }
    case Landmark::RailYard: {  // a band of tracks across the city, with two long trains
      if (std::fabs(qy) > 30) return c;
      Rgb g = hex(0x121418) * (std::fabs(qy) > 28 ? 0.7f : 1.0f);
      const float t = std::fmod(qy + 300, 8);
      if (std::fabs(qy) < 27 && (t < 1 || (t > 3 && t < 4))) g = hex(0x2C2E32);
      for (float lane : {-12.0f, 4.0f}) {
        const float from = lane < 0 ? 20 : 150, to = lane < 0 ? 190 : 300;
        if (std::fabs(qy - lane - 2) < 3 && x > from && x < to) {
          g = std::fmod(x - from, 22) < 1.5f ? hex(0x14161A) : hex(0x262C34);
          if (std::fabs(qy - lane - 2) < 0.6f && std::fmod(x - from, 22) > 4 && std::fmod(x - from, 22) < 18)
            g = mix(g, WINDOW, 0.4f);
        }
      }
      return g;
    }
    case Landmark::Arena: {  // a great round arena: stands in rings around a dark field
      const float r = length(Vec2{qx, qy});
      if (r > 66) return length(Vec2{qx - 6, qy + 6}) < 66 ? c * 0.6f : c;
      if (r > 40) {
        const float ang = std::atan2(qy, qx);
        Rgb st = hex(0x262A32) * (0.85f + 0.15f * (std::fmod(r, 4) < 2 ? 1.0f : 0.0f));
        if (std::fmod(ang * 12 / PI_F + 24, 2) < 0.12f) st = st * 0.6f;  // aisles
        if (r > 64) st = st * 1.2f;
        return st;
      }
      Rgb field = hex(0x141C1A);
      if (std::fabs(r - 38.5f) < 1.5f) field = hex(0x0C0E10);
      if (std::fabs(qx) < 0.6f || std::fabs(r - 12) < 0.6f) field = mix(field, MARKING, 0.4f);
      return field;
    }
    case Landmark::Canal: {          // a canal crossing the page on a slant, two bridges over it
      const Vec2 dir{0.78f, 0.62f};  // from lower left to upper right
      const float across = qx * -dir.y + qy * dir.x, along = qx * dir.x + qy * dir.y;
      if (std::fabs(across) > 16) return c;
      const bool bridge = std::fabs(along - 60) < 7 || std::fabs(along + 80) < 7;
      if (bridge)
        return std::fabs(across) > 15
                   ? hex(0x1A1C20)
                   : hex(0x2A2E34) * (std::fabs(std::fmod(along + 300, 14) - 7) > 5.5f ? 0.8f : 1.0f);
      if (std::fabs(across) > 12) return hex(0x202428) * (across > 0 ? 1.1f : 0.8f);  // embankments
      const float ripple = fbm(along / 10, across / 3, 96, 2);
      return mix(hex(0x060C14), hex(0x102030), ripple) *
             (std::fabs(along - 60) < 10 || std::fabs(along + 80) < 10 ? 0.6f : 1.0f);
    }
    case Landmark::CrossTowers: {  // a cross-shaped block with a spire at its middle
      auto sdf = [&](float a, float b) {
        const Vec2 p{a - s.x, b - s.w};
        return std::min(sd_box(p, {0, 0}, {64, 14}, 3), sd_box(p, {0, 0}, {14, 64}, 3));
      };
      c = structure(x, w, hex(0x262C36), c, sdf, 7);
      if (sdf(x, w) < -3) {
        if (std::fmod(std::fabs(qx) + 300, 12) < 1 || std::fmod(std::fabs(qy) + 300, 12) < 1) c = c * 0.82f;
        const float r = length(Vec2{qx, qy});
        if (r < 10) c = mix(hex(0x1A1E26), hex(0x3A424E), clamp01(0.5f - (qx - qy) / 20)) * (r > 9 ? 0.7f : 1.0f);
        if (r < 2.5f) c = mix(c, WINDOW, 0.8f);
      }
      return c;
    }
    case Landmark::Hangar: {  // a long hangar, its vaulted roof ribbed
      auto sdf = [&](float a, float b) { return sd_box({a - s.x, b - s.w}, {0, 0}, {62, 44}, 6); };
      c = structure(x, w, hex(0x22262C), c, sdf, 8);
      if (sdf(x, w) < -2) {
        const float vault = 0.85f + 0.3f * std::cos(qy / 44 * PI_F * 0.5f) * clamp01(0.5f - qy / 60);
        c = c * vault;
        if (std::fabs(std::fmod(qx + 300, 10) - 5) < 0.5f) c = c * 0.8f;
        if (std::fabs(qy) < 1.2f) c = c * 0.7f;
      }
      return c;
    }
    case Landmark::Reservoir: {  // a dark reservoir ringed by a park of trees
      const float d = sd_box({qx, qy}, {0, 0}, {80, 60}, 12);
      if (d > 0) return c;
      if (d > -14) {  // the park: ground and round tree crowns
        Rgb g = hex(0x101612);
        const int tx = static_cast<int>(std::floor(x / 7)), ty = static_cast<int>(std::floor(w / 7));
        const Vec2 tc{(tx + 0.3f + 0.4f * hash01(tx, ty, 97)) * 7, (ty + 0.3f + 0.4f * hash01(tx, ty, 98)) * 7};
        const float tr = length(Vec2{x, w} - tc);
        if (tr < 3)
          g = mix(hex(0x18221C), hex(0x24302A), clamp01(0.5f - (x - tc.x - w + tc.y) / 6));
        else if (length(Vec2{x - 1.5f, w + 1.5f} - tc) < 3)
          g = g * 0.7f;
        return d > -1 ? hex(0x24262A) : g;
      }
      const float ripple = fbm(x / 14, w / 5, 99, 3);
      return mix(hex(0x050A12), hex(0x0E1A28), ripple * ripple) * (d > -17 ? 0.6f : 1.0f);
    }
    case Landmark::Plaza: {  // a six-sided plaza with radiating paths and a pale fountain
      const float ang = std::atan2(qy, qx), r = length(Vec2{qx, qy});
      const float hex_r = 62 * std::cos(PI_F / 6) / std::cos(std::fmod(ang + PI_F * 2 + PI_F / 6, PI_F / 3) - PI_F / 6);
      if (r > hex_r + 3) return c;
      if (r > hex_r) return hex(0x202226);
      Rgb p = hex(0x1E2026) * (std::fmod(std::floor(r / 6), 2) ? 0.92f : 1.0f);
      if (std::fabs(std::fmod(ang + PI_F * 2, PI_F / 3) - PI_F / 6) * r < 2.5f) p = hex(0x2A2C30);
      if (r < 12) p = r > 10 ? hex(0x2C3036) : mix(hex(0x10202A), hex(0x2A3A44), clamp01(1 - r / 10));
      return p;
    }
    case Landmark::TwinTowers: {  // two tall square towers casting long shadows
      const Vec2 a{s.x - 44, s.w + 30}, b{s.x + 46, s.w - 32};
      auto sdf = [&](float px, float pw) {
        return std::min(sd_box({px, pw}, a, {30, 30}, 2), sd_box({px, pw}, b, {30, 30}, 2));
      };
      c = structure(x, w, hex(0x2A2E36), c, sdf, 16);
      if (sdf(x, w) < -4) {
        const Vec2 q = length(Vec2{x, w} - a) < length(Vec2{x, w} - b) ? Vec2{x, w} - a : Vec2{x, w} - b;
        if (std::fabs(q.x) < 16 && std::fabs(q.y) < 16) c = c * 0.85f;
        if (std::fabs(q.x) < 2.5f && std::fabs(q.y) < 2.5f) c = mix(c, WINDOW, 0.7f);
        if ((std::fabs(std::fabs(q.x) - 22) < 1.5f && std::fabs(q.y) < 22) ||
            (std::fabs(std::fabs(q.y) - 22) < 1.5f && std::fabs(q.x) < 22))
          c = c * 0.75f;
      }
      return c;
    }
  }
  return c;
}

// Whether the lot under a point is built up or an open yard. Blocks are cut into 24-unit lots,
// built and open in turn; the open lots of one district are the built ones of the next
// (districts change at the avenue across the middle of each picture, and the pattern repeats
// every picture), so neighbouring pictures never look alike while each stays evenly lit.
bool built_block(float x, float w) {
  const int lx = static_cast<int>(std::floor(x / 24));
  const int ly = static_cast<int>(std::floor((w + GRID_SHIFT) / 24));
  const int district = static_cast<int>(std::floor((w - 240) / 480));
  // Each block lays its lots out its own way: alternating, in rows, or in columns.
  const int bx = static_cast<int>(std::floor(x / BLOCK));
  const int by = static_cast<int>(std::floor((w + GRID_SHIFT) / BLOCK));
  const std::uint32_t layout = hash2(bx, ((by % 5) + 5) % 5, 1003) % 3;
  const int parity = layout == 0 ? lx + ly : layout == 1 ? ly : lx;
  return ((parity + district) & 1) == 0;
}

// An open lot: a dark yard, a few of them planted with a tree or holding a still basin.
Rgb open_block(float x, float w) {
  const int lx = static_cast<int>(std::floor(x / 24));
  const int ly = static_cast<int>(std::floor((w + GRID_SHIFT) / 24));
  const std::uint32_t kind = hash2(lx, ly, 1004) % 4;
  const Vec2 q{x - (lx + 0.5f) * 24, w + GRID_SHIFT - (ly + 0.5f) * 24};
  if (kind == 0 && length(q) < 7) return mix(hex(0x0E1612), hex(0x16201A), clamp01(0.5f - (q.x - q.y) / 10));
  if (kind == 1 && std::fabs(q.x) < 8 && std::fabs(q.y) < 8) return hex(0x03060C);
  return hex(0x08090C);
}

Rgb city(float x, float w) {
  Rgb c;
  Roof r;
  if (!roof_at(x, w, r))
    c = road_colour(x, w);
  else if (built_block(x, w))
    c = roof_colour(r, x, w) * roof_gain(w);
  else
    c = open_block(x, w);
  float along = 0;
  const float pd = pipe_sdf(x, w, along);
  if (pd < 0) {
    const float t = clamp01(-pd / 4.5f);
    c = mix(hex(0x1C2128), hex(0x444C56), t * t);
    if (std::fmod(along + 1000, 40) < 2) c = c * 0.7f;
  } else if (pd < 3) {
    c = c * (0.6f + 0.13f * pd);  // the pipe's shadow
  }
  // Districts: large patches of slightly brighter and darker city.
  c = c * (0.9f + 0.12f * value_noise(x / 110, w / 110, 31));
  for (const Site& s : SITES)
    if (std::fabs(w - s.w) < 150) c = landmark(s, x, w, c);
  return c;
}

// The coast: the city's edge against the sea, with a sea wall.
Rgb coast(float x, float w) {
  const float edge = COAST_LOW + 60 + 50 * fbm(x / 70, 0.5f, 91, 3);
  if (w < edge - 10) return sea(x, w);
  if (w < edge) {
    const float t = (w - (edge - 10)) / 10;
    const Rgb foam = mix(sea(x, w), hex(0x4A5A6C), 0.5f * (1 - t));
    return mix(foam, hex(0x2A2E36), t);
  }
  if (w < edge + 6)
    return hex(0x34383F) * (std::fmod(x, 16) < 2 ? 1.3f : 1.0f) + WINDOW * (std::fmod(x, 24) < 1.5f ? 0.5f : 0.0f);
  return city(x, w);
}

// The chasm over the far object: black inside, a wall darkening toward the dark.
Rgb chasm(float x, float w, Rgb land) {
  const float lo = CHASM_LOW + 14 * fbm(x / 30, 1.5f, 93, 3), hi = CHASM_HIGH - 14 * fbm(x / 30, 2.5f, 94, 3);
  // One bridge crosses it.
  const bool bridge = std::fabs(x - 236) < 9;
  if (w > lo && w < hi) {
    if (bridge) {
      const float t = std::fabs(x - 236) / 9;
      Rgb b = mix(hex(0x3A424C), hex(0x1C2028), t * t);
      if (std::fmod(w, 12) < 1.5f) b = mix(b, WINDOW, 0.5f);
      return b;
    }
    // Walls: a short lit face on the far (upper) side, then darkness.
    const float down = w - lo, up = hi - w;
    if (up < 14) return hex(0x1C222C) * (up / 14) * (0.8f + 0.2f * value_noise(x / 4, w / 4, 95));
    if (down < 6) return hex(0x161A22) * (down / 6);
    return {};
  }
  // Pale marker lamps along the rims.
  const float rim = std::min(std::fabs(w - lo), std::fabs(w - hi));
  if (rim < 3 && std::fmod(x + 3, 20) < 3) return mix(land, WINDOW, 0.5f);
  return land;
}

// The fortress deck of b12 around the place where the figure rises.
Rgb deck(float x, float w, Rgb land) {
  const float d = length(Vec2{x - DECK_X, w - DECK_W});
  if (d > DECK_R + 8) return land;
  if (d > DECK_R) return land * (0.55f + 0.45f * clamp01(d - DECK_R - 7));  // shadow ring
  const float ang = std::atan2(w - DECK_W, x - DECK_X);
  Rgb c = mix(hex(0x12161C), hex(0x1C2026), 0.5f + 0.5f * std::cos(ang * 12));
  if (std::fabs(d - DECK_R + 6) < 5) {  // hazard stripes along the rim, in dull paint
    c = std::fmod(ang * 20 / PI_F + 40, 2) < 1 ? hex(0x4A4430) : hex(0x18181A);
  }
  c = mix(land * 0.55f, c, clamp01(DECK_R - d + 0.5f));
  if (std::fabs(d - 70) < 1.2f || std::fabs(d - 40) < 1.2f) c = c * 0.7f;
  if (std::fabs(d - 84) < 1.5f && std::fmod(ang * 16 / PI_F + 40, 2) < 0.5f) c = mix(c, WINDOW, 0.6f);
  return c;
}

// The first page's own place: the pier the ship launches from, running out of the bottom edge
// into the night sea and ending in a round landing platform, with a small rig off to the right.
// It stays below world row 330, so the page's top still meets the repeating sea of b02.
Rgb pier(float x, float w, Rgb c) {
  auto body = [](float a, float b) {
    const float walk = sd_box({a, b}, {112, 120}, {9, 150}, 1);
    const float deck = length(Vec2{a - 112, b - 262}) - 34;
    const float rig = sd_box({a, b}, {246, 150}, {20, 16}, 3);
    return std::min({walk, deck, rig});
  };
  c = structure(x, w, hex(0x262C34), c, body, 7);
  if (body(x, w) >= 0) return c;
  const float r = length(Vec2{x - 112, w - 262});
  if (r < 34) {  // the landing ring and its lamps
    if (std::fabs(r - 22) < 1.2f) c = c * 0.7f;
    const float ang = std::atan2(w - 262, x - 112);
    if (std::fabs(r - 28) < 1.2f && std::fmod(ang * 10 / PI_F + 20, 2) < 0.45f) c = mix(c, WINDOW, 0.8f);
  } else if (std::fabs(x - 112) < 9 && std::fmod(w, 24) < 2) {  // lamps along the walk
    c = mix(c, WINDOW, 0.6f);
  } else if (std::fabs(x - 246) < 20 && std::fabs(std::fmod(x - 226, 10) - 5) < 0.8f) {  // the rig's grating
    c = c * 0.75f;
  }
  return c;
}

}  // namespace

Rgb sea_at(float x, float w) { return sea(x, w); }

float world_of_row(int picture, float y) { return 480.0f * (picture - 1) + 480 - y; }

Rgb ground_at(float x, float w) {
  Rgb c;
  if (w < COAST_LOW)
    c = w < 340 ? pier(x, w, sea(x, w)) : sea(x, w);
  else if (w < COAST_HIGH)
    c = coast(x, w);
  else
    c = city(x, w);
  if (w > CHASM_LOW - 20 && w < CHASM_HIGH + 20) c = chasm(x, w, c);
  if (w > DECK_W - DECK_R - 10) c = deck(x, w, c);
  return c;
}

Rgb boss_ground_at(float x, float y) {
  // The open sea beyond the fortress, with the lights of sunken platforms; tiles every 480 rows.
  const float w = 480 - y;
  Rgb c = sea(x * 0.8f + 40, w) * 0.9f;
  const int cx = static_cast<int>(std::floor(x / 80)), cy = static_cast<int>(std::floor(w / 120)) % 4;
  const std::uint32_t s = hash2(cx, cy, 613);
  const Vec2 centre{cx * 80 + 20 + (s % 40) * 1.0f, cy * 120 + 30 + ((s >> 8) % 60) * 1.0f};
  const float d = length(Vec2{x, std::fmod(w + 480.0f, 480.0f)} - centre);
  if (s % 3 == 0 && d < 14)
    c = mix(c, hex(0x1C2636), 0.6f) + hex(0x5A6466) * (std::exp(-std::fabs(d - 10) * 1.5f) * 0.4f);
  return c;
}

const Image& ground_picture(int k) {
  // Each ground picture is painted once per run: the cut-scene's figure frames reuse b12.
  static std::vector<Image> cache(14);
  Image& img = cache[k];
  if (img.width() != 0) return img;
  img = Image(320, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 320; ++x) {
      auto at = [&](float sx, float sy) {
        return k == 13 ? boss_ground_at(x + sx, y + sy) : ground_at(x + sx, world_of_row(k, y + sy));
      };
      // Every edge of the city lies on whole world units, and curves blend over a pixel, so one
      // sample at the pixel's centre draws them smoothly.
      Rgb sum = at(0.5f, 0.5f);
      // Either black (the far object shows through) or clearly lit: nothing near the threshold
      // of the colour key, so the shipped JPEG's small errors never flip a pixel's visibility.
      if (std::max({sum.r, sum.g, sum.b}) < 0.025f) continue;
      img.set(x, y, Rgb{std::max(sum.r, 0.04f), std::max(sum.g, 0.04f), std::max(sum.b, 0.05f)});
      img.mark_solid(x, y);
    }
  return img;
}

void paint_ground(Image& img, const Cell& c) {
  img.copy_from(ground_picture(c.variant), {0, 0, 320, 480}, c.rect.left, c.rect.top);
}

void paint_far_object(Image& img, const Cell& c) {
  // Deep below the chasm: the fortress's engine, a ring of lights in blue haze that fades into
  // the dark at the picture's borders (black is transparent, so no edge shows). Stretched by
  // the game to 450 x 210, so it is painted smooth.
  const Canvas cv = cell_cv(img, c);
  paint_all(
      cv,
      [](Vec2 p) {
        const Vec2 q{(p.x - 128) / 128, (p.y - 64) / 64};
        const float haze = 0.5f + 0.5f * fbm(p.x / 24, p.y / 24, 700, 4);
        Rgb col = mix(hex(0x081828), hex(0x1A3A58), haze);
        const float ring = length(Vec2{q.x, q.y * 1.9f});
        const float body = std::fabs(ring - 0.55f);
        if (body < 0.09f) col = mix(hex(0x3A4A60), hex(0x8098B0), clamp01(1 - q.y)) * (1 - body * 6);
        // Girders from the ring out to the chasm walls.
        for (int i = 0; i < 6; ++i) {
          const float a = (i + 0.5f) * PI_F / 3;
          const Vec2 dir{std::cos(a), std::sin(a) / 1.9f};
          const float d = sd_segment(q, dir * 0.6f, dir * 1.6f);
          if (d < 0.02f) col = mix(col, hex(0x304050), 0.8f);
        }
        col = col + hex(0x40C0FF) * (std::exp(-std::pow((ring - 0.55f) / 0.025f, 2.0f)) * 0.8f);
        const float ang = std::atan2(q.y * 1.9f, q.x);
        if (std::fabs(ring - 0.55f) < 0.05f && std::fmod(ang * 24 / PI_F + 48, 2) < 0.4f) col = col + CITY_LIGHT * 0.9f;
        col = col + hex(0x60E0FF) * (std::exp(-ring * ring * 30) * 0.9f);  // the core far below
        const float edge = smoothstep(0, 0.25f, std::min({1 - std::fabs(q.x), 1 - std::fabs(q.y)}));
        return col * edge;
      },
      false);
}

}  // namespace nova::assets
