// The player's ship, its exhaust, the hand on its chain and the bomb.
#include "art.h"
#include "painters.h"
#include "sprites.h"

namespace nova::assets {

namespace {

using namespace palette;

// The ship in a 32 x 32 design, nose up, centre line x = 16. roll > 0 banks right.
struct ShipShape {
  std::vector<Vec2> body =
      mirrored({{16, 1}, {17.4f, 5}, {18.4f, 10}, {18.9f, 16}, {18.6f, 23}, {18, 28.5f}, {16, 29.5f}}, 16);
  std::vector<Vec2> wing_r = {{18, 12.5f}, {27.5f, 21}, {29.8f, 24.6f}, {28.2f, 26.2f}, {18, 24.5f}};
  std::vector<Vec2> wing_l = mirrored({}, 16);
  std::vector<Vec2> fin_r = {{18, 24}, {22.5f, 29}, {21.6f, 30.4f}, {17.6f, 29.2f}};
  ShipShape() {
    for (Vec2 p : wing_r) wing_l.push_back({32 - p.x, p.y});
  }
};

float ship_sdf(const ShipShape& s, Vec2 p) {
  // Reflecting the point instead of the outline lets wing_r and fin_r serve both sides. The body
  // is symmetric already and is measured once.
  Vec2 q{32 - p.x, p.y};
  float d = sd_polygon(p, s.body);
  d = sd_union(d, sd_polygon(p, s.wing_r));
  d = sd_union(d, sd_polygon(q, s.wing_r));
  d = sd_union(d, sd_polygon(p, s.fin_r));
  d = sd_union(d, sd_polygon(q, s.fin_r));
  return d;
}

// A jet of plasma from (x, y0) downward over length len, half width w; flicker varies per frame.
Rgb jet(Vec2 p, float x, float y0, float len, float w, std::uint32_t seed, Rgb core, Rgb edge) {
  const float t = (p.y - y0) / len;
  // The jet may begin 8% of its length above y0, which gives the smoothstep below room to fade it
  // in rather than start on a hard line.
  if (t < -0.08f || t > 1) return {};
  const float tt = std::max(t, 0.0f);
  // The width tapers to 45% of w at the tip. The noise depends only on height and seed, so both
  // edges of the jet swell and shrink together.
  const float width = w * (1 - 0.55f * tt) * (0.85f + 0.3f * value_noise(p.y * 0.35f, 0, seed));
  const float lat = std::fabs(p.x - x) / width;
  // Past the edge 1 - lat * lat would turn negative and subtract light.
  if (lat > 1) return {};
  const float fade = std::pow(1 - tt, 1.4f) * smoothstep(-0.08f, 0.05f, t);
  const float k = (1 - lat * lat) * fade;
  // k sets both hue and strength: the colour is pure edge below about 0.08 and pure core from
  // about 0.85.
  return mix(edge, core, clamp01(k * 1.3f - 0.1f)) * k;
}

}  // namespace

// Paint the ship into a canvas whose design space is 32 x 32; roll in radians, burnt for the wreck.
void draw_ship(const Canvas& cv, float roll, bool burnt) {
  static const ShipShape shape;
  const float squeeze = std::cos(roll);
  const float side = std::sin(roll);
  auto banked = [&](Vec2 p) { return Vec2{16 + (p.x - 16) / squeeze, p.y}; };
  auto sdf = [&](Vec2 p) {
    float d = ship_sdf(shape, banked(p)) * squeeze;
    if (burnt) d = sd_cut(d, sd_polygon(p, {{21, 17}, {31, 14}, {31, 31}, {23, 27}}));  // a wing torn off
    return d;
  };
  Metal m{HULL, 1.6f, 0.75f, 0.8f, 0.8f};
  metal_part_by(cv, sdf, m, [&](Vec2 p) {
    const Vec2 q = banked(p);
    const float dx = q.x - 16;
    Rgb c = std::fabs(dx) < 2.6f ? HULL * 1.05f : mix(HULL, HULL_DARK, clamp01((std::fabs(dx) - 3) / 16));
    // Blue stripe along the leading edge of the wings.
    const float lead = q.y - (12.5f + (std::fabs(dx) - 2) * 0.9f);
    if (std::fabs(dx) > 4 && lead > 0.6f && lead < 2.4f) c = ACCENT;
    // The wing that dips away from the light darkens.
    c = c * (1 - 0.3f * clamp01(side * dx / 10));
    if (burnt) c = mix(c, hex(0x3A3028), 0.7f);
    return c;
  });
  // Canopy.
  const Vec2 cc{16 + 0 * side, 9.5f};
  canopy(
      cv, [&](Vec2 p) { return sd_ellipse(banked(p), cc, 1.9f, 3.8f) * squeeze; }, burnt ? hex(0x402010) : CANOPY, cc,
      4);
  // Spine line and engine nozzles.
  detail(
      cv,
      [&](Vec2 p) {
        return sd_capsule(banked(p), {16, 14.5f}, {16, 26}, 0.35f);
      },
      HULL_DARK, 0.7f);
  for (float nx : {14.4f, 17.6f})
    fill(
        cv,
        [&](Vec2 p) {
          return sd_circle(banked(p), {nx, 28.4f}, 1.3f);
        },
        [&](const Frag& f) {
          return Paint{mix(hex(0xE8F4FF), PLASMA, clamp01(length(f.p - Vec2{nx, 28.4f}) / 1.3f))};
        });
  if (burnt) {
    Rng rng(77);
    for (int i = 0; i < 7; ++i) {
      const Vec2 a{rng.uniform(9, 22), rng.uniform(6, 27)};
      const Vec2 b = a + Vec2{rng.uniform(-4, 4), rng.uniform(-3, 3)};
      detail(
          cv, [&](Vec2 p) { return sd_capsule(p, a, b, 0.45f); }, i % 2 ? hex(0xFF6A20) : hex(0x18120E));
    }
  } else {
    // Wingtip lights.
    detail(
        cv,
        [&](Vec2 p) {
          return sd_circle(banked(p), {28.8f, 24.7f}, 0.9f);
        },
        hex(0x80C0FF));
    detail(
        cv,
        [&](Vec2 p) {
          return sd_circle(banked(p), {3.2f, 24.7f}, 0.9f);
        },
        hex(0x80C0FF));
  }
}

void paint_ship(Image& img, const Cell& c) {
  const float roll = c.frame == 1 ? 0.5f : c.frame == 2 ? -0.5f : 0.0f;
  draw_ship(design_cv(img, c, 32, 32), roll, false);
  // The arrival draws this cell up to about eight times its size.
  flat_pixel_art(img, c.rect, 6, hex(0x0A0E1A));
}

void paint_wrecked_ship(Image& img, const Cell& c) { draw_ship(design_cv(img, c, 32, 32), 0.15f, true); }

void paint_flame(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 32, 32);
  const float len = c.frame ? 21.0f : 24.0f;
  add_light(cv, [&](Vec2 p) {
    Rgb sum;
    for (float x : {14.4f, 17.6f})
      sum = sum + jet(p, x, 6.5f, len, 3.3f, 11 + c.frame * 7 + (x > 16), hex(0xF0F8FF), PLASMA * 0.9f);
    return sum + jet(p, 16, 5, len * 0.85f, 7.5f, 5 + c.frame, hex(0x90B8FF), hex(0x2848C0)) * 0.75f;
  });
}

void paint_long_flame(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);  // 32 x 64 stretched to 32 x 90 below the ship
  const float len = c.frame ? 56.0f : 62.0f;
  add_light(cv, [&](Vec2 p) {
    Rgb sum;
    for (float x : {13.5f, 18.5f})
      sum = sum + jet(p, x, 1, len, 4.5f, 31 + c.frame * 5 + (x > 16), hex(0xFFFFFF), PLASMA);
    return sum + jet(p, 16, 0, len * 0.8f, 9, 41 + c.frame, hex(0x7090FF), hex(0x2030A0)) * 0.6f;
  });
}

void paint_aim_arrow(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 32, 32);
  const float k = c.frame ? 1.0f : 0.55f;
  const std::vector<Vec2> chevron = {{16, 3}, {27, 15}, {22.5f, 16.5f}, {16, 10}, {9.5f, 16.5f}, {5, 15}};
  const std::vector<Vec2> tail = {{16, 13}, {22, 21}, {18.5f, 22}, {16, 19}, {13.5f, 22}, {10, 21}};
  add_light(cv, [&](Vec2 p) {
    // Adding 0.6 to the distance shrinks the tail by that much all round, making it slimmer than
    // the chevron.
    const float d = std::min(sd_polygon(p, chevron), sd_polygon(p, tail) + 0.6f);
    const float body = clamp01(0.5f - d);
    // Clamping the distance at zero holds the halo at 0.55 inside the shape; a negative distance
    // would make it grow exponentially.
    const float halo = std::exp(-std::max(d, 0.0f) / 2.2f) * 0.55f;
    return (HAND_GLOW * (body * 0.7f + halo) + Rgb{1, 0.9f, 0.7f} * (body * 0.6f)) * k;
  });
}

void paint_hand(Image& img, const Cell& c) { draw_hand(design_cv(img, c, 32, 32)); }

void draw_hand(const Canvas& cv) {
  // A mechanical fist seen from above, knuckles leading toward the top edge.
  auto palm = [](Vec2 p) { return sd_box(p, {16, 17}, {7, 7.5f}, 3.5f); };
  Metal red{HAND, 1.8f, 0.7f, 0.75f, 0.8f};
  metal_part(
      cv,
      [&](Vec2 p) {
        return sd_box(p, {16, 26.5f}, {5, 3}, 1.2f);
      },
      Metal{HULL_DARK, 1.2f, 0.5f});
  metal_part(cv, palm, red);
  for (int i = 0; i < 4; ++i) {
    const float x = 10.2f + i * 3.9f;
    metal_part(
        cv,
        [&](Vec2 p) {
          return sd_box(p, {x, 8.8f}, {1.75f, 3.6f}, 1.6f);
        },
        red);
    lamp(cv, {x, 6.6f}, 1.1f, HAND_GLOW, 0);
  }
  metal_part(
      cv,
      [&](Vec2 p) {
        return sd_capsule(p, {8.5f, 19}, {6.2f, 13}, 2.1f);
      },
      red);  // thumb
  detail(
      cv,
      [&](Vec2 p) {
        return sd_capsule(p, {11, 14}, {21, 14}, 0.4f);
      },
      hex(0x501008), 0.8f);
  lamp(cv, {16, 19}, 2.2f, HAND_GLOW, 0);
}

void paint_hand_home(Image& img, const Cell& c) { paint_hand(img, c); }

void paint_chain_link(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 16, 16);
  // Taking the absolute distance turns the filled ellipse into a band 1.7 to each side of its
  // outline. The outer height radius is then about 7.9, almost the full half-cell of 8.
  auto ring = [](Vec2 p) { return std::fabs(sd_ellipse(p, {8, 8}, 5.2f, 6.2f)) - 1.7f; };
  metal_part(cv, ring, Metal{hex(0xD0D8E4), 1.4f, 0.9f, 0.7f, 0.7f});
  lamp(cv, {8, 8}, 1.2f, HAND_GLOW, 0);
}

void paint_bomb_body(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);  // 64 x 64, stretched into a tall column
  const float flip = c.frame ? 1.0f : -1.0f;
  add_light(cv, [&](Vec2 p) {
    const float x = (p.x - 32) / 30, y = (p.y - 32) / 31;
    const float r2 = x * x + y * y * 0.6f;
    if (r2 >= 1) return Rgb{};
    const float edge = 1 - r2;
    const float bands = 0.75f + 0.25f * std::sin((p.y * 0.45f + flip * p.x * 0.2f) + flip * 1.3f);
    const float core = std::exp(-x * x * 14);
    return (hex(0x6040FF) * (edge * 0.8f) + hex(0x80D0FF) * (edge * edge * bands) + WHITE * (core * edge * 0.9f)) *
           edge;
  });
}

void paint_launch_flash(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float w = static_cast<float>(c.rect.width()), h = static_cast<float>(c.rect.height());
  add_light(cv, [&](Vec2 p) {
    // The origin sits 70% of the way down, so the streak fades to nothing at the top but keeps
    // over half its strength at the bottom.
    const float x = (p.x - w / 2) / (w / 2), y = (p.y - h * 0.7f) / (h * 0.7f);
    // Frame 0 is broad and later frames are thin: halfway to the side the factor is 0.22 against
    // 0.01.
    const float streak = std::exp(-x * x * (c.frame ? 18.0f : 6.0f)) * clamp01(1 - std::fabs(y));
    // The round burst belongs to frame 0 alone. The max stops at zero because squaring a negative
    // value below would light the area outside it.
    const float burst = c.frame == 0 ? std::max(0.0f, 1 - std::sqrt(x * x + y * y * 1.6f)) : 0.0f;
    const float k = streak * (c.frame == 2 ? 0.6f : 1.0f) + burst * burst;
    return mix(PLASMA, WHITE, clamp01(k)) * k;
  });
}

}  // namespace nova::assets
