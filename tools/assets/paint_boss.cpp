// The two-armed boss: plated body, jointed arms with great claws, head plate and glowing core.
#include "art.h"
#include "painters.h"
#include "sprites.h"

namespace nova::assets {

namespace {

using namespace palette;

// Paints the boss as separate parts and can also assemble them into one picture. Each draw
// function works in its own fixed design coordinates on a Canvas, building shapes from signed
// distances that are negative inside, and later calls cover earlier ones. The paint functions at
// the end wrap these for single cells, taking the body's frame and the arm's side from the cell.
// draw_boss places the same parts around a shared origin from back to front, so part sizes and
// joint positions must agree with the offsets it uses.
Metal plate_metal(Rgb base, float bevel) { return Metal{base, bevel, 0.5f, 0.8f, 0.9f}; }

// Plate colour with gold trim near the given band edges.
Rgb banded(Vec2 p, float period, float offset) {
  // Adding 1000 keeps the fmod argument positive, so v stays in 0..period for slightly negative
  // p.y too. With period 24 and offset 6, a band starts at y = 2: dark to 3.6, trim to 5.2, then
  // plate fading towards 75 percent.
  const float v = std::fmod(p.y + offset + 1000, period);
  if (v < 1.6f) return BOSS_DARK;
  if (v < 3.2f) return BOSS_TRIM;
  return mix(BOSS_PLATE, BOSS_PLATE * 0.75f, v / period);
}

}  // namespace

void draw_boss_body(const Canvas& cv, int frame) {
  const std::vector<Vec2> torso =
      mirrored({{64, 0}, {120, 4}, {124, 22}, {112, 40}, {104, 90}, {94, 138}, {80, 170}, {66, 190}, {64, 191}}, 64);
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(p, torso); }, plate_metal(BOSS_PLATE, 5),
      [](Vec2 p) { return std::fabs(p.x - 64) < 12 ? BOSS_DARK * 1.4f : banded(p, 24, 6); });
  // Side ribs.
  for (int i = 0; i < 5; ++i) {
    const float y = 30 + i * 26;
    const float half = 46 - i * 7;
    for (float s : {-1.0f, 1.0f})
      metal_part(
          cv,
          [&](Vec2 p) {
            return sd_capsule(p, {64 + s * 16, y}, {64 + s * half, y + 10}, 3.2f);
          },
          plate_metal(BOSS_TRIM * 0.8f, 1.5f));
  }
  // The spine's vents glow in a wave that runs down the body over the four frames.
  for (int i = 0; i < 7; ++i) {
    const float y = 16 + i * 24;
    const float k = 0.55f + 0.45f * std::cos((i - frame * 1.75f) * 0.9f);
    fill(
        around(cv, {64, y}, 10),
        [&](Vec2 p) {
          return sd_box(p, {64, y}, {6 - i * 0.4f, 7}, 2.5f);
        },
        [&](const Frag& f) {
          const float t = clamp01(-f.d / 4);
          return Paint{mix(BOSS_CORE * (0.35f + 0.5f * k), mix(BOSS_GLOW, WHITE, 0.4f) * k, t)};
        });
  }
  for (float s : {-1.0f, 1.0f}) lamp(cv, {64 + s * 30, 14}, 3.5f, BOSS_GLOW, 0);
}

void draw_boss_forearm(const Canvas& cv, bool right) {
  auto m = [&](Vec2 p) { return right ? Vec2{96 - p.x, p.y} : p; };
  const std::vector<Vec2> arm = {{30, 64}, {66, 64}, {70, 120}, {62, 176}, {34, 176}, {26, 120}};
  const std::vector<Vec2> outer = {{30, 70}, {16, 44}, {10, 16}, {18, 2}, {26, 22}, {34, 50}, {44, 66}};
  const std::vector<Vec2> inner = {{52, 66}, {64, 48}, {74, 26}, {86, 8}, {88, 30}, {78, 56}, {66, 72}};
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(m(p), arm); }, plate_metal(BOSS_PLATE, 5),
      [&](Vec2 p) { return banded(m(p), 20, 0); });
  for (const auto* prong : {&outer, &inner})
    metal_part_by(
        cv, [&](Vec2 p) { return sd_polygon(m(p), *prong); }, plate_metal(BOSS_TRIM, 3),
        [&](Vec2 p) { return mix(BOSS_TRIM, hex(0xFFF0C0), clamp01((40 - m(p).y) / 40) * 0.5f); });
  metal_part(
      cv,
      [&](Vec2 p) {
        return sd_circle(m(p), {48, 162}, 16);
      },
      plate_metal(BOSS_DARK * 1.6f, 6));
  lamp(cv, m({48, 162}), 5, BOSS_CORE, 0);
  for (int i = 0; i < 3; ++i) lamp(cv, m({48, 84.0f + i * 22}), 3, BOSS_GLOW, 0);
}

void draw_boss_upper_arm(const Canvas& cv, bool right) {
  auto m = [&](Vec2 p) { return right ? Vec2{32 - p.x, p.y} : p; };
  metal_part_by(
      cv,
      [&](Vec2 p) {
        return sd_box(m(p), {16, 48}, {10, 34}, 4);
      },
      plate_metal(BOSS_PLATE, 3), [&](Vec2 p) { return banded(m(p), 16, 4); });
  detail(
      cv,
      [&](Vec2 p) {
        return sd_capsule(m(p), {9, 24}, {9, 72}, 1.6f);
      },
      BOSS_TRIM);
  metal_part(
      cv,
      [&](Vec2 p) {
        return sd_circle(m(p), {16, 12}, 11);
      },
      plate_metal(BOSS_DARK * 1.6f, 4));
  metal_part(
      cv,
      [&](Vec2 p) {
        return sd_circle(m(p), {16, 84}, 11.5f);
      },
      plate_metal(BOSS_DARK * 1.6f, 4));
  lamp(cv, m({16, 12}), 3, BOSS_CORE, 0);
  lamp(cv, m({16, 84}), 3, BOSS_CORE, 0);
}

void draw_boss_head(const Canvas& cv) {
  // A horned crown; the core sits in the socket at (96, 56).
  const std::vector<Vec2> crown = mirrored(
      {{96, 4}, {120, 8}, {150, 4}, {188, 10}, {176, 28}, {150, 40}, {140, 60}, {122, 84}, {104, 94}, {96, 95}}, 96);
  auto sdf = [&](Vec2 p) { return sd_cut(sd_polygon(p, crown), sd_circle(p, {96, 56}, 22)); };
  metal_part_by(cv, sdf, plate_metal(BOSS_PLATE, 6), [](Vec2 p) {
    const float dx = std::fabs(p.x - 96);
    if (dx > 60 && p.y < 30) return mix(BOSS_TRIM, hex(0xFFE8A0), clamp01((dx - 60) / 36) * 0.6f);
    return banded(p, 18, 2);
  });
  detail(
      cv,
      [](Vec2 p) {
        return std::fabs(sd_circle(p, {96, 56}, 25)) - 2.2f;
      },
      BOSS_TRIM);
  for (float s : {-1.0f, 1.0f}) {
    const Vec2 eye{96 + s * 30, 34};
    fill(
        around(cv, eye, 12), [&](Vec2 p) { return sd_ellipse(p, eye, 10, 3.5f); },
        [&](const Frag& f) { return Paint{mix(BOSS_CORE, WHITE, clamp01(-f.d / 3))}; });
  }
}

void draw_boss_core(const Canvas& cv) {
  metal_part(
      cv,
      [](Vec2 p) {
        return std::fabs(sd_circle(p, {32, 32}, 24)) - 4;
      },
      plate_metal(BOSS_DARK * 1.8f, 3));
  fill(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {32, 32}, 20);
      },
      [](const Frag& f) {
        const float r = length(f.p - Vec2{32, 32}) / 20;
        const float swirl = 0.85f + 0.15f * std::sin(std::atan2(f.p.y - 32, f.p.x - 32) * 5 + r * 6);
        return Paint{mix(WHITE, BOSS_CORE * swirl, clamp01(r * 1.3f))};
      });
}

void draw_boss_collar(const Canvas& cv) {
  // A U-shaped armour piece below the core; it breaks away and spins when the boss falls.
  auto sdf = [](Vec2 p) {
    const float ring = std::fabs(sd_circle(p, {32, 30}, 22)) - 6;
    // Taking the maximum intersects the ring with the half-plane below y = 26, which leaves the U.
    return std::max(ring, 26 - p.y);
  };
  metal_part_by(cv, sdf, plate_metal(BOSS_PLATE, 3), [](Vec2 p) { return p.y > 48 ? BOSS_TRIM : BOSS_PLATE; });
  for (float a : {-0.9f, 0.0f, 0.9f}) lamp(cv, Vec2{32, 30} + Vec2{std::sin(a), std::cos(a)} * 22, 2, BOSS_GLOW, 0);
}

void draw_boss(Image& img, Rect clip, Vec2 head, float s, float spread) {
  // Game geometry: head plate centre (x, y - 16), body from (x, y), shoulders (x - 35 | x + 32, y + 2).
  const Vec2 o{head.x, head.y + 16 * s};
  draw_boss_body(placed(img, clip, o + Vec2{0, 95 * s}, 128, 192, s, 0), 0);
  // Degrees clockwise from up, left side first. At spread 0 the upper arms hang straight down
  // (180) and the forearms point straight up; at 1 the left upper arm is at 250 and its forearm at
  // 320, both leaning outward.
  const float bend[2] = {180 + 70 * spread, 180 - 70 * spread}, angle[2] = {360 - 40 * spread, 40 * spread};
  Vec2 elbow[2];
  for (int side = 0; side < 2; ++side) {
    const Vec2 shoulder = o + Vec2{side ? 32.0f : -35.0f, 2} * s;
    const float b = bend[side] * PI_F / 180;
    const Vec2 dir{std::sin(b), -std::cos(b)};
    elbow[side] = shoulder + dir * (64 * s);
    draw_boss_upper_arm(placed(img, clip, shoulder + dir * (32 * s), 32, 96, s, b), side == 1);
  }
  // A second loop, so that both forearms lie over both upper arms; it needs the elbows stored by
  // the first.
  for (int side = 0; side < 2; ++side) {
    const float a = angle[side] * PI_F / 180;
    const Vec2 dir{std::sin(a), -std::cos(a)};
    draw_boss_forearm(placed(img, clip, elbow[side] + dir * (64 * s), 96, 192, s, a), side == 1);
  }
  draw_boss_head(placed(img, clip, o + Vec2{0, -16 * s}, 192, 96, s, 0));
  // The socket is 8 units below the middle of the head design, and the head sits at -16, hence -8
  // here.
  draw_boss_core(placed(img, clip, o + Vec2{0, -8 * s}, 64, 64, s, 0));
  draw_boss_collar(placed(img, clip, o + Vec2{0, 16 * s}, 64, 64, s, 0));
}

void paint_boss_body(Image& img, const Cell& c) { draw_boss_body(design_cv(img, c, 128, 192), c.frame); }
void paint_boss_forearm(Image& img, const Cell& c) { draw_boss_forearm(design_cv(img, c, 96, 192), c.variant == 1); }
void paint_boss_upper_arm(Image& img, const Cell& c) { draw_boss_upper_arm(design_cv(img, c, 32, 96), c.variant == 1); }
void paint_boss_head(Image& img, const Cell& c) { draw_boss_head(design_cv(img, c, 192, 96)); }
void paint_boss_core(Image& img, const Cell& c) { draw_boss_core(design_cv(img, c, 64, 64)); }
void paint_boss_wreck(Image& img, const Cell& c) { draw_boss_collar(design_cv(img, c, 64, 64)); }

void paint_boss_portrait(Image& img, const Cell& c) {
  // The boss taking shape over the scene: a violet haze and the whole machine, arms spread.
  const Canvas cv = cell_cv(img, c);
  add_light(cv, [](Vec2 p) {
    const float u = (p.x - 96) / 96, v = (p.y - 110) / 120;
    return BOSS_CORE * (0.28f * std::exp(-(u * u + v * v) * 3.5f));
  });
  // draw_boss takes image coordinates, so the cell's corner is added to the head position.
  draw_boss(img, c.rect, {static_cast<float>(c.rect.left) + 96, static_cast<float>(c.rect.top) + 70}, 0.42f, 1.0f);
}

}  // namespace nova::assets
