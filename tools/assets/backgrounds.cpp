// The stage ground: a night sea (tiling every 480 rows, so b02 repeats seamlessly), a coast, a
// vast machine city with a chasm over the far object, and the fortress deck of the last page.
// Every picture is cut from one world, so each bottom row continues into the next top row.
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
// screen, and moonlight glinting on them.
Rgb sea(float x, float w) {
  const float v = std::fmod(w, SEA_PERIOD);
  const float swell = fbm(x / 96, v / 40, 78, 3, 0, 12);
  // Crests: ridged noise stretched sideways; the lattice periods divide 480 rows exactly.
  const float ridge = 1 - std::fabs(fbm(x / 36, v / 8, 79, 3, 0, 60) * 2 - 1);
  const float crest = std::pow(ridge, 6.0f) * (0.4f + 0.6f * swell);
  Rgb c = mix(hex(0x061426), hex(0x103458), swell);
  c = c + hex(0x5A86B4) * (crest * 0.45f);
  // Moonlight: a broad band of glints down the middle of the sea.
  const float band = std::exp(-std::pow((x - 200) / 90, 2.0f));
  const int gx = static_cast<int>(std::floor(x / 8)), gy = static_cast<int>(std::floor(v / 4));
  const float h = hash01(gx, gy, 4242);
  if (h > 0.96f - 0.05f * band) {
    const Vec2 centre{(gx + 0.5f) * 8, (gy + 0.5f) * 4};
    const float dx = (x - centre.x) / 2.6f, dy = (v - centre.y) / 0.8f;
    c = c + hex(0xC8DCFF) * (std::exp(-(dx * dx + dy * dy)) * (0.35f + 0.9f * band) * ridge);
  }
  return c + hex(0x18304A) * (band * 0.35f);
}

// One rooftop of the machine city.
struct Roof {
  float x0, y0, x1, y1;  // world rectangle (y is the world coordinate, growing upward)
  float height;          // 0..1
  std::uint32_t seed;
};

// The city is cut into 64-unit blocks with roads between; each block holds one to four roofs.
// The grid is shifted so that no road or roof edge runs along a picture's top or bottom row:
// picture boundaries (multiples of 480) fall 18 or 50 units into a block, inside its roofs.
constexpr float GRID_SHIFT = 18;
bool roof_at(float x, float w, Roof& out) {
  const float size = 64, road = 7;
  w += GRID_SHIFT;
  const int bx = static_cast<int>(std::floor(x / size)), by = static_cast<int>(std::floor(w / size));
  const float lx = x - bx * size, ly = w - by * size;
  if (lx < road || ly < road) return false;
  const std::uint32_t s = hash2(bx, by, 1001);
  const int split = s % 4;  // 0 whole, 1 two wide, 2 two high, 3 four
  const float inner = size - road, gap = 4;
  float x0 = road, y0 = road, x1 = size, y1 = size;
  int cell = 0;
  if (split == 1 || split == 3) {
    const float mid = std::round(road + inner * (0.35f + 0.3f * ((s >> 8) % 100) / 100.0f));
    if (lx < mid) x1 = mid - gap / 2; else x0 = mid + gap / 2, cell += 1;
    if (lx > x1 || lx < x0) return false;
  }
  if (split == 2 || split == 3) {
    const float mid = std::round(road + inner * (0.35f + 0.3f * ((s >> 16) % 100) / 100.0f));
    if (ly < mid) y1 = mid - gap / 2; else y0 = mid + gap / 2, cell += 2;
    if (ly > y1 || ly < y0) return false;
  }
  out = {bx * size + x0, by * size + y0 - GRID_SHIFT, bx * size + x1, by * size + y1 - GRID_SHIFT, 0, hash32(s + cell * 7919)};
  out.height = (out.seed % 1000) / 1000.0f;
  return true;
}

Rgb roof_colour(const Roof& r, float x, float w) {
  static const Rgb tones[6] = {hex(0x2E3A4C), hex(0x3A3C48), hex(0x304456), hex(0x4A3E36), hex(0x363E4E), hex(0x283444)};
  // Lit from the upper left: a gentle gradient across the roof, taller roofs brighter.
  const float across = clamp01(0.5f + ((r.x0 + r.x1) / 2 - x + w - (r.y0 + r.y1) / 2) / 120);
  Rgb base = tones[(r.seed >> 4) % 6] * ((0.62f + 0.5f * r.height) * (0.9f + 0.2f * across));
  // Edges: lit along the upper-left, shaded along the lower-right.
  const float dl = x - r.x0, dr = r.x1 - x, dt = r.y1 - w, db = w - r.y0;
  const float rim = 2.2f;
  if (dl < rim || dt < rim) base = base * 1.35f;
  else if (dr < rim || db < rim) base = base * 0.6f;
  const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
  const float hw = (r.x1 - r.x0) / 2, hh = (r.y1 - r.y0) / 2;
  const std::uint32_t kind = (r.seed >> 12) % 6;
  const float qx = x - cx, qy = w - cy;
  if (kind == 0 && std::min(hw, hh) > 12) {  // a dome with a lit ring
    const float R = std::min(hw, hh) - 3;
    const float d = length(Vec2{qx, qy}) / R;
    const float inside = clamp01((1 - d) * R + 0.5f);  // one pixel of smooth edge
    if (inside > 0) {
      const float lit = clamp01(0.6f - 0.45f * (qx - qy) / std::min(hw, hh));
      Rgb dome = mix(hex(0x2C3848), hex(0x8CA0B8), lit) * (1 - 0.3f * d * d);
      dome = dome + CITY_CYAN * (0.55f * clamp01(1.5f - std::fabs(d - 0.72f) * R));
      base = mix(base, dome, inside);
    }
  } else if (kind == 1) {  // vents in a row
    const float vx = std::fmod(std::fabs(qx) + 100, 8) - 4, vy = std::fmod(std::fabs(qy) + 100, 8) - 4;
    if (vx * vx + vy * vy < 5 && std::fabs(qx) < hw - 4 && std::fabs(qy) < hh - 4) base = base * 0.45f;
  } else if (kind == 2) {  // panel seams
    if (std::fabs(std::fmod(std::fabs(qx) + 100, 10) - 5) < 0.5f) base = base * 0.78f;
  } else if (kind == 3 && std::min(hw, hh) > 14 && (r.seed >> 20) % 3 == 0) {  // a landing pad
    const float d = length(Vec2{qx, qy});
    base = mix(base, CITY_LIGHT, 0.6f * clamp01(1.5f - std::fabs(d - std::min(hw, hh) * 0.6f)));
    const bool h_mark = (std::fabs(std::fabs(qx) - 3) < 0.8f && std::fabs(qy) < 5) || (std::fabs(qx) < 3 && std::fabs(qy) < 0.8f);
    if (h_mark) base = mix(base, hex(0xD8D8D0), 0.6f);
  } else if (kind == 4) {  // a glowing skylight strip
    if (std::fabs(qx) < hw - 5 && std::fabs(qy) < 1.5f) base = base + CITY_CYAN * 0.35f;
  }
  // Windows and rooftop lights: small round lamps, one at most in each 4 x 4 cell.
  const int lx = static_cast<int>(std::floor(x / 4)), ly = static_cast<int>(std::floor(w / 4));
  const float h = hash01(lx, ly, r.seed % 9973);
  if (h > 0.93f && dl > 3 && dr > 3 && dt > 3 && db > 3) {
    const Vec2 lamp{lx * 4 + 2.0f, ly * 4 + 2.0f};
    const float d2 = dot(Vec2{x, w} - lamp, Vec2{x, w} - lamp);
    base = base + (h > 0.985f ? CITY_CYAN : CITY_LIGHT) * (std::exp(-d2 * 1.1f) * 1.1f);
  }
  return base;
}

Rgb road_colour(float x, float w) {
  const float size = 64;
  const float lx = std::fmod(x + 6400, size), ly = std::fmod(w + GRID_SHIFT + 6400, size);
  Rgb c = hex(0x161A22);
  // Traffic: streams of lamps along some roads, amber one way and red the other.
  const int col = static_cast<int>(std::floor(x / size)), row = static_cast<int>(std::floor((w + GRID_SHIFT) / size));
  if (lx < 7 && hash2(col, 0, 71) % 3 == 0) {
    const float lane = lx < 3.5f ? 2.0f : 5.0f;
    const float t = std::fmod(w + 6400 + (lane > 3 ? 5 : 0), 11);
    c = c + (lane < 3 ? CITY_LIGHT : hex(0xFF4030)) * (std::exp(-std::pow(lx - lane, 2.0f) * 1.5f - std::pow(t - 2, 2.0f) * 0.6f) * 0.8f);
  }
  if (ly < 7 && hash2(row, 1, 72) % 3 == 0) {
    const float t = std::fmod(x + 6400, 13);
    c = c + CITY_LIGHT * (std::exp(-std::pow(ly - 3.5f, 2.0f) * 1.5f - std::pow(t - 2, 2.0f) * 0.6f) * 0.6f);
  }
  // Shadows cast toward the lower right, longer for taller roofs.
  Roof r;
  for (float s : {2.0f, 4.0f, 6.0f})
    if (roof_at(x - s, w + s, r) && r.height * 8 > s - 1) {
      c = c * 0.55f;
      break;
    }
  return c;
}

// Big pipes that run across the city in world space.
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
  const int col = static_cast<int>(std::floor(x / 200));
  for (int c = col - 1; c <= col + 1; ++c) {
    const std::uint32_t s = hash2(c, 1, 556);
    if (s % 2) continue;
    const float px = c * 200 + 30 + (s >> 8) % 140;
    const float d = std::fabs(x - px) - 3.5f;
    if (d < best) best = d, along = w;
  }
  return best;
}

Rgb city(float x, float w) {
  Rgb c;
  Roof r;
  c = roof_at(x, w, r) ? roof_colour(r, x, w) : road_colour(x, w);
  float along = 0;
  const float pd = pipe_sdf(x, w, along);
  if (pd < 0) {
    const float t = clamp01(-pd / 4.5f);
    c = mix(hex(0x505A66), hex(0x9AA8B8), t * t);
    if (std::fmod(along + 1000, 40) < 2) c = c * 0.55f;
  } else if (pd < 3) {
    c = c * (0.55f + 0.15f * pd);  // the pipe's shadow
  }
  // Districts: large patches of brighter and darker city.
  return c * (0.75f + 0.4f * value_noise(x / 110, w / 110, 31));
}

// The coast: the city's edge against the sea, with a lit sea wall.
Rgb coast(float x, float w) {
  const float edge = COAST_LOW + 60 + 50 * fbm(x / 70, 0.5f, 91, 3);
  if (w < edge - 10) return sea(x, w);
  if (w < edge) {
    const float t = (w - (edge - 10)) / 10;
    const Rgb foam = mix(sea(x, w), hex(0x8CA8C8), 0.6f * (1 - t));
    return mix(foam, hex(0x4A5260), t);
  }
  if (w < edge + 6) return hex(0x6A7282) * (std::fmod(x, 16) < 2 ? 1.5f : 1.0f) + CITY_LIGHT * (std::fmod(x, 24) < 1.5f ? 0.6f : 0.0f);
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
      Rgb b = mix(hex(0x8090A0), hex(0x3A4250), t * t);
      if (std::fmod(w, 12) < 1.5f) b = b + CITY_LIGHT * 0.5f;
      return b;
    }
    // Walls: a short lit face on the far (upper) side, then darkness.
    const float down = w - lo, up = hi - w;
    if (up < 14) return hex(0x2A3240) * (up / 14) * (0.8f + 0.2f * value_noise(x / 4, w / 4, 95));
    if (down < 6) return hex(0x202630) * (down / 6);
    return {};
  }
  // Hazard lights along the rims.
  const float rim = std::min(std::fabs(w - lo), std::fabs(w - hi));
  if (rim < 3 && std::fmod(x + 3, 20) < 3) return land + hex(0xFF3020) * 0.8f;
  return land;
}

// The fortress deck of b12 around the place where the figure rises.
Rgb deck(float x, float w, Rgb land) {
  const float d = length(Vec2{x - DECK_X, w - DECK_W});
  if (d > DECK_R + 8) return land;
  if (d > DECK_R) return land * (0.55f + 0.45f * clamp01(d - DECK_R - 7));  // shadow ring
  const float ang = std::atan2(w - DECK_W, x - DECK_X);
  Rgb c = mix(hex(0x48505C), hex(0x5A6270), 0.5f + 0.5f * std::cos(ang * 12));
  if (std::fabs(d - DECK_R + 6) < 5) {  // hazard stripes along the rim
    c = std::fmod(ang * 20 / PI_F + 40, 2) < 1 ? hex(0xC8A030) : hex(0x2A2A2A);
  }
  c = mix(land * 0.55f, c, clamp01(DECK_R - d + 0.5f));
  if (std::fabs(d - 70) < 1.2f || std::fabs(d - 40) < 1.2f) c = c * 0.6f;
  if (std::fabs(d - 84) < 1.5f && std::fmod(ang * 16 / PI_F + 40, 2) < 0.5f) c = c + CITY_CYAN * 0.7f;
  return c;
}

}  // namespace

float world_of_row(int picture, float y) { return 480.0f * (picture - 1) + 480 - y; }

Rgb ground_at(float x, float w) {
  Rgb c;
  if (w < COAST_LOW) c = sea(x, w);
  else if (w < COAST_HIGH) c = coast(x, w);
  else c = city(x, w);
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
  if (s % 3 == 0 && d < 14) c = mix(c, hex(0x30405A), 0.6f) + hex(0x40E0C0) * (std::exp(-std::fabs(d - 10) * 1.5f) * 0.5f);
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
      if (std::max({sum.r, sum.g, sum.b}) < 0.04f) continue;
      img.set(x, y, Rgb{std::max(sum.r, 0.08f), std::max(sum.g, 0.08f), std::max(sum.b, 0.09f)});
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
  paint_all(cv, [](Vec2 p) {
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
  }, false);
}

}  // namespace nova::assets
