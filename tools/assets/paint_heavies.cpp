// The large enemies and the boss phase's small craft: pod ships, carriers and their riders,
// the battleship, drones, seekers and the rescue carrier.
#include "art.h"
#include "painters.h"
#include "sprites.h"

namespace nova::assets {

namespace {

using namespace palette;

Metal warm(Rgb base, float bevel = 2.0f) { return Metal{base, bevel, 0.55f, 0.8f, 0.8f}; }
Vec2 turned(Vec2 p, Vec2 c, float a) { return c + rotate(p - c, -a); }

}  // namespace

void paint_pod_ship(Image& img, const Cell& c) {
  draw_pod_ship(design_cv(img, c, 128, 80), c.frame);
  class_accent(img, c, 1.5f, hex(0xFF9070));
}

void draw_pod_ship(const Canvas& cv, int frame) {
  // A slow airship cruising to the right (the game mirrors it for the other way); its launch
  // tubes line the upper side and its rear rotors turn over the six frames.
  const float bob = std::sin(frame * PI_F / 3) * 0.8f;
  auto hull = [&](Vec2 p) { return sd_ellipse(p, {66, 42 + bob}, 52, 22); };
  // A dark hull: the game adds the sprite onto itself three times when it flashes, so a bright
  // base would burn out into a blob; this one keeps its outline and seams under the flash.
  Metal skin = warm(BRONZE * 0.55f, 6);
  skin.shine = 0.35f;
  metal_part_by(cv, hull, skin, [&](Vec2 p) {
    const float seam = std::fabs(std::fmod(p.x + 200, 16) - 8) < 0.7f ? 0.55f : 1.0f;
    return (std::fabs(p.y - 42 - bob) < 5 ? COPPER * 0.6f : BRONZE * 0.5f) * seam;
  });
  for (float x : {44.0f, 64.0f, 84.0f}) {  // launch tubes on the upper side
    metal_part(
        cv,
        [&](Vec2 p) {
          return sd_box(p, {x, 24 + bob}, {5, 4}, 1.5f);
        },
        warm(IRON, 1.5f));
    lamp(cv, {x, 24 + bob}, 2, CORE, 0);
  }
  canopy(
      cv,
      [&](Vec2 p) {
        return sd_ellipse(p, {104, 42 + bob}, 8, 9);
      },
      hex(0xFFA030), {104, 42 + bob}, 9);
  metal_part(
      cv,
      [&](Vec2 p) {
        return sd_box(p, {18, 42 + bob}, {6, 18}, 2);
      },
      warm(IRON, 2));
  for (float y : {24.0f, 60.0f}) {  // rotors, blades turning 30 degrees per frame
    const Vec2 hub{12, y + bob};
    for (int k = 0; k < 3; ++k) {
      const float a = frame * PI_F / 6 + k * 2 * PI_F / 3;
      metal_part(
          cv,
          [&](Vec2 p) {
            return sd_capsule(p, hub, hub + Vec2{std::cos(a), std::sin(a) * 0.45f} * 11, 1.6f);
          },
          Metal{STEEL, 1, 0.9f});
    }
    lamp(cv, hub, 2, EYE, 0);
  }
  for (int i = 0; i < 5; ++i) lamp(cv, {34.0f + i * 14, 54 + bob}, 1.2f, (i + frame) % 3 ? CORE : PLASMA, 0);
}

void paint_battleship_hull(Image& img, const Cell& c) {
  // One of the battleship's two rocking hulls, bow up; the inner side is toward the other hull.
  const Canvas cv = design_cv(img, c, 64, 64);
  const bool right = c.variant == 1;
  auto mirror = [&](Vec2 p) { return right ? Vec2{64 - p.x, p.y} : p; };
  const std::vector<Vec2> hull = {{34, 2},  {46, 12}, {52, 30}, {50, 54}, {42, 62},
                                  {20, 62}, {14, 50}, {16, 22}, {24, 8}};
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(mirror(p), hull); }, warm(RUST, 4),
      [&](Vec2 p) {
        const Vec2 q = mirror(p);
        const float seam = std::fabs(std::fmod(q.y + 100, 12) - 6) < 0.6f ? 0.75f : 1.0f;
        return (q.x > 40 ? BRONZE : RUST) * seam;
      });
  for (float y : {20.0f, 38.0f}) lamp(cv, mirror({24, y}), 1.6f, CORE, 0);
  lamp(cv, mirror({30, 58}), 2, PLASMA, 0);
}

void paint_battleship_deck(Image& img, const Cell& c) {
  // The superstructure spanning both hulls: a bridge and three turrets aimed down.
  const Canvas cv = design_cv(img, c, 96, 64);
  metal_part_by(
      cv,
      [](Vec2 p) {
        return sd_box(p, {48, 32}, {40, 22}, 8);
      },
      warm(BRONZE, 4), [](Vec2 p) { return std::fabs(p.x - 48) < 10 ? COPPER : BRONZE; });
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {48, 22}, {10, 8}, 3);
      },
      warm(IRON, 2));
  canopy(
      cv,
      [](Vec2 p) {
        return sd_box(p, {48, 20}, {7, 2.5f}, 1);
      },
      hex(0xFFB040), {48, 20}, 7);
  for (float x : {24.0f, 48.0f, 72.0f}) {
    const float y = x == 48 ? 42 : 38;
    metal_part(
        cv,
        [&](Vec2 p) {
          return sd_box(p, {x, y + 9}, {1.8f, 6}, 0.8f);
        },
        warm(STEEL, 1));
    metal_part(
        cv,
        [&](Vec2 p) {
          return sd_circle(p, {x, y}, 6.5f);
        },
        warm(IRON, 2.5f));
    lamp(cv, {x, y}, 2, CORE, 0);
  }
}

void paint_carrier(Image& img, const Cell& c) {
  // A heavy carrier, its bow down; the rider rests on the landing pad in its upper half.
  const Canvas cv = design_cv(img, c, 64, 96);
  const std::vector<Vec2> hull = mirrored({{32, 2}, {50, 8}, {58, 30}, {56, 70}, {44, 90}, {32, 94}}, 32);
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(p, hull); }, warm(IRON, 4),
      [](Vec2 p) {
        const float seam = std::fabs(std::fmod(p.y + 100, 14) - 7) < 0.6f ? 0.75f : 1.0f;
        return (std::fabs(p.x - 32) > 18 ? RUST : IRON) * seam;
      });
  detail(
      cv,
      [](Vec2 p) {
        return std::fabs(sd_circle(p, {32, 18}, 15)) - 1.2f;
      },
      CORE * 0.8f);  // landing ring
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {32, 78}, {9, 9}, 3);
      },
      warm(BRONZE, 2));  // bomb bay at the bow
  lamp(cv, {32, 80}, 3, EYE, 0);
  for (float y : {44.0f, 56.0f, 66.0f}) {
    lamp(cv, {14, y}, 1.4f, CORE, 0);
    lamp(cv, {50, y}, 1.4f, CORE, 0);
  }
}

void paint_rider(Image& img, const Cell& c) {
  // The carrier's rider: folded while it rides (0), unfolding its wings while it lifts off
  // (1..5), tipped into its dive (6).
  const Canvas cv = design_cv(img, c, 64, 64);
  const float open = c.frame == 0 ? 0 : std::min(1.0f, c.frame / 5.0f);
  const float tilt = c.frame == 6 ? 0.5f : 0;
  const Vec2 centre{32, 32};
  const std::vector<Vec2> body = mirrored({{32, 10}, {38, 18}, {39, 38}, {35, 50}, {32, 52}}, 32);
  const float span = 8 + 18 * (c.frame == 6 ? 1 : open);
  const std::vector<Vec2> wing = {{38, 22}, {38 + span, 26 + 4 * open}, {38 + span * 0.9f, 34}, {38, 40}};
  auto shape = [&](Vec2 p) {
    const Vec2 q = turned(p, centre, tilt);
    return std::min({sd_polygon(q, body), sd_polygon(q, wing), sd_polygon(Vec2{64 - q.x, q.y}, wing)});
  };
  metal_part_by(cv, shape, warm(COPPER, 3), [&](Vec2 p) {
    const Vec2 q = turned(p, centre, tilt);
    return std::fabs(q.x - 32) > 8 ? BRONZE : COPPER;
  });
  lamp(cv, centre + rotate({0, -10}, tilt), 2.6f, EYE, 0);
  lamp(cv, centre + rotate({0, 4}, tilt), 3.4f, CORE, 0);
  if (open > 0) {
    for (float s : {-1.0f, 1.0f}) lamp(cv, centre + rotate({s * (6 + span), -3}, tilt), 1.2f + open, CORE_HOT, 0);
  }
}

void paint_spinner(Image& img, const Cell& c) {
  // A four-bladed throwing star.
  const Canvas cv = design_cv(img, c, 32, 32);
  auto sdf = [](Vec2 p) {
    const Vec2 q = p - Vec2{16, 16};
    const float a = std::atan2(q.y, q.x) + 0.4f * length(q) / 14;
    const float r = 5 + 9 * std::pow(std::fabs(std::cos(a * 2)), 3.0f);
    return length(q) - r;
  };
  metal_part(cv, sdf, Metal{hex(0xC8C0B8), 1.2f, 0.9f, 0.7f, 0.7f});
  lamp(cv, {16, 16}, 2.5f, CORE, 0);
}

void paint_drone(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 32, 32);
  auto sdf = [](Vec2 p) {
    const float body = sd_ellipse(p, {16, 15}, 7, 9);
    const float arms = std::min(sd_capsule(p, {6, 22}, {26, 22}, 1.8f), sd_capsule(p, {16, 3}, {16, 27}, 1.6f));
    return sd_smooth_union(body, arms, 2);
  };
  metal_part(cv, sdf, Metal{BOSS_PLATE, 2, 0.6f});
  lamp(cv, {16, 13}, 2.6f, BOSS_CORE, 0);
  for (float x : {6.0f, 26.0f}) lamp(cv, {x, 22}, 1.4f, BOSS_GLOW, 0);
}

void paint_seeker_blade(Image& img, const Cell& c) {
  // A curved three-armed blade; the frames turn it 40 degrees further each.
  const Canvas cv = design_cv(img, c, 32, 32);
  const float a0 = c.frame * 0.7f;
  auto sdf = [&](Vec2 p) {
    const Vec2 q = rotate(p - Vec2{16, 16}, -a0);
    const float a = std::atan2(q.y, q.x), r = length(q);
    const float arm = std::fabs(std::sin((a + r * 0.09f) * 1.5f));
    return std::max(r - 14, arm * r - 2.2f);
  };
  metal_part(
      cv,
      [&](Vec2 p) {
        return std::min(sdf(p), sd_circle(p, {16, 16}, 4.5f));
      },
      Metal{hex(0xB0A0C0), 1.2f, 0.9f});
  lamp(cv, {16, 16}, 2.4f, BOSS_CORE, 0);
}

void paint_rescue_carrier(Image& img, const Cell& c) {
  // Drawn added and blinking: a friendly transport in light, with panel seams, a lit cockpit,
  // engines at its wing tips and a tractor glow under the belly where the boss item hangs.
  const Canvas cv = design_cv(img, c, 48, 32);
  const std::vector<Vec2> hull = mirrored({{24, 3}, {32, 6}, {44, 14}, {44, 19}, {32, 24}, {26, 29}, {24, 29}}, 24);
  add_light(cv, [&](Vec2 p) {
    const float d = sd_polygon(p, hull);
    const float rim = std::exp(-std::fabs(d) / 0.9f);
    float inside = 0;
    if (d < 0) {
      const bool seam = std::fabs(std::fmod(p.x + 100, 8) - 4) < 0.6f || std::fabs(p.y - 17) < 0.5f;
      inside = 0.16f + 0.22f * clamp01(-d / 6) + (seam ? 0.22f : 0.0f);
    }
    Rgb light = hex(0x70D0FF) * (rim + inside);
    light = light + WHITE * (std::exp(-length(p - Vec2{24, 10}) / 2.0f) * 0.9f);
    for (float x : {6.0f, 42.0f}) light = light + hex(0xFFC070) * std::exp(-length(p - Vec2{x, 16.5f}) / 1.8f);
    const float below = p.y - 22;
    const float beam =
        below > 0 ? std::exp(-std::fabs(p.x - 24) / (1.5f + below * 0.5f)) * clamp01((32 - p.y) / 10) : 0;
    return light + hex(0x90FFD0) * (beam * 0.55f);
  });
}

void paint_waiting_item(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 16, 16);
  add_light(cv, [&](Vec2 p) {
    const float r = length(p - Vec2{8, 8}) / 7;
    return mix(hex(0xFFD060), WHITE, std::exp(-r * 4)) * (clamp01(1 - r) * 1.2f) +
           hex(0xFF9020) * (std::exp(-std::pow((r - 0.8f) / 0.12f, 2.0f)) * 0.6f);
  });
}

}  // namespace nova::assets
