// The small enemies of the stage: warm metal craft with glowing cores, seen from above.
#include "art.h"
#include "painters.h"
#include "sprites.h"

namespace nova::assets {

namespace {

using namespace palette;

// p seen through a roll about the vertical centre line x = cx (the craft banks).
Vec2 rolled(Vec2 p, float cx, float roll) { return {cx + (p.x - cx) / std::max(0.2f, std::cos(roll)), p.y}; }
// p in the frame of a shape turned by a (radians, clockwise on screen) about c.
Vec2 turned(Vec2 p, Vec2 c, float a) { return c + rotate(p - c, -a); }

// Shared finish of the small craft; callers vary the bevel with part size, from 1 on thin barrels
// to 5 on the ground gun's dome.
Metal warm(Rgb base, float bevel = 1.6f) { return Metal{base, bevel, 0.55f, 0.8f, 0.8f}; }

// Bronze base colour with darker panel bands.
Rgb bronze_panels(Vec2 p, Rgb base, float period) {
  // The 100 keeps fmod's argument positive for samples just above the cell. Each seam is one unit
  // wide in the middle of its period: with period 9 they lie at y = 3.5, 12.5 and so on, darkened
  // to 75 percent.
  const float band = std::fabs(std::fmod(p.y + 100, period) - period / 2) < 0.5f ? 0.75f : 1.0f;
  return base * band;
}

}  // namespace

void paint_fighter(Image& img, const Cell& c) {
  draw_fighter(design_cv(img, c, 32, 32), (c.frame - 2) * 0.42f);
  class_accent(img, c, 1.06f, hex(0xFFD070));
}

void draw_fighter(const Canvas& cv, float roll) {
  const std::vector<Vec2> body = mirrored({{16, 2}, {18.5f, 9}, {19.5f, 18}, {18, 27}, {16, 29}}, 16);
  const std::vector<Vec2> wing = {{18.5f, 12}, {29, 8}, {30, 11}, {27, 21}, {19, 22}};
  auto sdf = [&](Vec2 p) {
    const Vec2 q = rolled(p, 16, roll);
    const Vec2 m{32 - q.x, q.y};
    return std::min({sd_polygon(q, body), sd_polygon(q, wing), sd_polygon(m, wing)}) * std::cos(roll);
  };
  metal_part_by(cv, sdf, warm(BRONZE), [&](Vec2 p) {
    const Vec2 q = rolled(p, 16, roll);
    Rgb col = std::fabs(q.x - 16) > 5 ? COPPER : BRONZE;
    if (std::fabs(q.x - 16) > 9 && q.y > 17) col = RUST;
    return col * (1 - 0.35f * clamp01(std::sin(roll) * (q.x - 16) / 10));
  });
  lamp(cv, rolled({16, 12}, 16, -roll), 2.2f, CORE, 0);
  detail(
      cv,
      [&](Vec2 p) {
        return sd_capsule(rolled(p, 16, roll), {16, 17}, {16, 26}, 0.5f);
      },
      IRON, 0.8f);
  for (float x : {12.0f, 20.0f}) lamp(cv, rolled({x, 24}, 16, -roll), 1.0f, EYE, 0);
}

void paint_ground_gun(Image& img, const Cell& c) {
  // A ground turret: armoured octagon, dome and a radar rotor turning 72 degrees per frame.
  const Canvas cv = design_cv(img, c, 48, 48);
  std::vector<Vec2> oct;
  for (int i = 0; i < 8; ++i) {
    const float a = (i + 0.5f) * PI_F / 4;
    oct.push_back({24 + 21 * std::cos(a), 24 + 21 * std::sin(a)});
  }
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(p, oct); }, warm(IRON, 3),
      [&](Vec2 p) {
        return std::fabs(length(p - Vec2{24, 24}) - 16) < 1 ? IRON * 0.7f : IRON;
      });
  for (int i = 0; i < 8; ++i) {
    const float a = (i + 0.5f) * PI_F / 4;
    detail(
        cv,
        [&](Vec2 p) {
          return sd_circle(p, {24 + 18 * std::cos(a), 24 + 18 * std::sin(a)}, 1.2f);
        },
        STEEL);
  }
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {24, 24}, 12);
      },
      warm(BRONZE, 5));
  const float a0 = c.frame * 2 * PI_F / 5;
  for (int k = 0; k < 3; ++k) {
    const float a = a0 + k * 2 * PI_F / 3;
    const Vec2 tip{24 + 11 * std::sin(a), 24 - 11 * std::cos(a)};
    metal_part(
        cv,
        [&](Vec2 p) {
          return sd_capsule(p, {24, 24}, tip, 2.2f);
        },
        warm(COPPER, 1));
  }
  lamp(cv, {24, 24}, 4, CORE, 0);
  class_accent(img, c, 1.12f, hex(0xD8E4F8));
}

void paint_low_flier(Image& img, const Cell& c) {
  // A craft rolling about its length: frame k is turned 45 k degrees; upside down shows its belly.
  const Canvas cv = design_cv(img, c, 32, 32);
  const float roll = c.frame * PI_F / 4;
  const float span = std::cos(roll);
  const bool belly = span < 0;
  const float s = std::max(0.18f, std::fabs(span));
  const std::vector<Vec2> body = mirrored({{16, 3}, {19, 10}, {19.5f, 22}, {17, 29}, {16, 29}}, 16);
  const std::vector<Vec2> wing = {{19, 11}, {30, 19}, {30, 23}, {19, 21}};
  auto sdf = [&](Vec2 p) {
    const Vec2 wq{16 + (p.x - 16) / s, p.y};
    const float b = sd_polygon(Vec2{16 + (p.x - 16) / std::max(0.7f, s), p.y}, body) * std::max(0.7f, s);
    const float w = std::min(sd_polygon(wq, wing), sd_polygon(Vec2{32 - wq.x, wq.y}, wing)) * s;
    return std::min(b, w);
  };
  metal_part_by(cv, sdf, warm(COPPER), [&](Vec2 p) {
    Rgb col = belly ? hex(0x6A4A3A) : COPPER;
    const float side = std::sin(roll) * (p.x - 16) / 12;
    return col * (1 - 0.35f * clamp01(side));
  });
  if (!belly) {
    lamp(cv, {16, 11}, 2, CORE, 0);
  } else {
    detail(
        cv,
        [](Vec2 p) {
          return sd_capsule(p, {16, 8}, {16, 25}, 1.2f);
        },
        IRON);
    lamp(cv, {16, 25}, 1.3f, EYE, 0);
  }
  class_accent(img, c, 1.42f, hex(0xE4F078));
}

void paint_drifter(Image& img, const Cell& c) {
  // A drifting spiked mine, leaning into its drift.
  const Canvas cv = design_cv(img, c, 32, 32);
  const float lean = c.frame ? 0.35f : -0.35f;
  const Vec2 centre{16, 16};
  auto sdf = [&](Vec2 p) {
    const Vec2 q = turned(p, centre, lean);
    float d = sd_circle(q, centre, 8.5f);
    for (int i = 0; i < 6; ++i) {
      const float a = i * PI_F / 3;
      // Six spikes, 60 degrees apart, reach 13.5 + 1.4 = 14.9 units and so stay within the 16-unit
      // half cell. The smooth union fillets their roots into the ball instead of leaving a crease.
      d = sd_smooth_union(d, sd_capsule(q, centre, centre + Vec2{std::sin(a), -std::cos(a)} * 13.5f, 1.4f), 1.5f);
    }
    return d;
  };
  // Distance from the centre is unchanged by the lean, so the colour test can use p directly.
  metal_part_by(cv, sdf, warm(RUST, 2.5f), [&](Vec2 p) { return length(p - centre) > 9 ? STEEL : RUST; });
  lamp(cv, centre, 4, CORE, 0);
  // A lamp takes a position, not a sample point, so it is rotated by +lean where turned applies
  // -lean; both then follow the same tilt.
  lamp(cv, centre + rotate({0, -4.5f}, lean), 1.4f, CORE_HOT, 0);
}

void paint_box_body(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 32, 32);
  metal_part_by(
      cv,
      [](Vec2 p) {
        return sd_box(p, {16, 16}, {10.5f, 10.5f}, 2.5f);
      },
      warm(BRONZE, 2.5f),
      [](Vec2 p) { return (std::fabs(p.x - 16) < 6 && std::fabs(p.y - 16) < 6) ? COPPER : BRONZE; });
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {16, 7}, {4, 3}, 1);
      },
      warm(IRON, 1));  // gun port facing up
  lamp(cv, {16, 16}, 3.2f, CORE, 0);
  lamp(cv, {16, 6.5f}, 1.4f, EYE, 0);
}

void paint_box_rotor(Image& img, const Cell& c) {
  // Four rotor blades around an open hub (the body shows through the middle).
  const Canvas cv = design_cv(img, c, 32, 32);
  auto sdf = [](Vec2 p) {
    // Starts far outside any shape, so the first blade's distance replaces it.
    float d = 1e9f;
    for (int i = 0; i < 4; ++i) {
      const float a = i * PI_F / 2 + 0.35f;
      const Vec2 dir{std::cos(a), std::sin(a)};
      d = std::min(d, sd_capsule(p, Vec2{16, 16} + dir * 7, Vec2{16, 16} + dir * 15, 2.2f));
    }
    // The blades' rounded inner ends would reach in to 4.8 units from the centre; cutting at 7
    // keeps the hub open.
    return sd_cut(d, sd_circle(p, {16, 16}, 7));
  };
  metal_part(cv, sdf, Metal{STEEL, 1.2f, 0.9f, 0.6f, 0.7f});
}

void paint_missile_hull(Image& img, const Cell& c) {
  // Long hull, nose down toward the player; the launch tube sits near the nose.
  const Canvas cv = design_cv(img, c, 32, 64);
  const std::vector<Vec2> hull = mirrored({{16, 2}, {21, 6}, {23, 20}, {22, 46}, {19, 58}, {16, 62}}, 16);
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(p, hull); }, warm(BRONZE, 3),
      [](Vec2 p) { return bronze_panels(p, std::fabs(p.x - 16) < 3 ? COPPER : BRONZE, 9); });
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {16, 52}, {3.5f, 5}, 1.5f);
      },
      warm(IRON, 1));
  lamp(cv, {16, 28}, 3.5f, CORE, 0);
  lamp(cv, {16, 55}, 1.6f, EYE, 0);
  for (float y : {8.0f, 14.0f}) lamp(cv, {16, y}, 1.2f, PLASMA, 0);
}

void paint_missile_wings(Image& img, const Cell& c) {
  // Two beating wings either side of the hull; the middle stays clear for the hull.
  const Canvas cv = design_cv(img, c, 64, 64);
  const std::vector<Vec2> wing = {{45, 18}, {62, 8}, {63, 16}, {58, 40}, {46, 50}};
  // The left wing is the right one sampled at 64 - x, so one outline serves both. Its root at x =
  // 45 leaves 19 to 45 empty.
  auto sdf = [&](Vec2 p) { return std::min(sd_polygon(p, wing), sd_polygon(Vec2{64 - p.x, p.y}, wing)); };
  metal_part_by(cv, sdf, warm(COPPER, 2), [](Vec2 p) {
    // Ribs are measured from the centre line, which makes them symmetric: 1.2 units wide, every 5
    // units.
    const float ribs = std::fabs(std::fmod(std::fabs(p.x - 32) + 100, 5) - 2.5f) < 0.6f ? 0.7f : 1.0f;
    return COPPER * ribs;
  });
  for (float x : {50.0f, 14.0f}) lamp(cv, {x, 30}, 1.8f, CORE, 0);
}

void paint_looper_body(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 32, 32);
  auto sdf = [](Vec2 p) {
    float d = sd_circle(p, {16, 17}, 9);
    for (float a : {0.0f, 2.2f, -2.2f}) {
      const Vec2 dir{std::sin(a), -std::cos(a)};
      d = sd_smooth_union(d, sd_capsule(p, Vec2{16, 17} + dir * 6, Vec2{16, 17} + dir * 14, 2.6f), 2);
    }
    return d;
  };
  metal_part(cv, sdf, warm(COPPER, 2.5f));
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {16, 17}, 5);
      },
      warm(IRON, 1.5f));
  class_accent(img, c, 1.18f, hex(0xF0E890));
}

void paint_looper_glow(Image& img, const Cell& c) {
  // The looper's lights, blended over the body with a pulsing alpha.
  const Canvas cv = design_cv(img, c, 32, 32);
  lamp(cv, {16, 17}, 3.6f, CORE, 0);
  // At 13 units the lamps sit just inside the arm ends, whose axes stop at 14.
  for (float a : {0.0f, 2.2f, -2.2f}) lamp(cv, Vec2{16, 17} + Vec2{std::sin(a), -std::cos(a)} * 13, 1.8f, CORE_HOT, 0);
}

void paint_turret_base(Image& img, const Cell& c) {
  // A toothed rotating ring that the turret sits on.
  const Canvas cv = design_cv(img, c, 32, 32);
  auto sdf = [](Vec2 p) {
    const Vec2 q = p - Vec2{16, 16};
    const float a = std::atan2(q.y, q.x);
    // The rim steps between radius 13 and 14.6, giving ten teeth. The count must be whole so the
    // pattern meets itself where atan2 wraps.
    const float teeth = 13 + 1.6f * (std::cos(a * 10) > 0 ? 1.0f : 0.0f);
    return sd_cut(length(q) - teeth, sd_circle(p, {16, 16}, 6));
  };
  metal_part_by(cv, sdf, warm(IRON, 2), [](Vec2 p) { return length(p - Vec2{16, 16}) > 12 ? STEEL : IRON; });
  for (int i = 0; i < 4; ++i) {
    const float a = i * PI_F / 2;
    lamp(cv, Vec2{16, 16} + Vec2{std::cos(a), std::sin(a)} * 9, 1.3f, CORE, 0);
  }
}

void paint_turret_gun(Image& img, const Cell& c) {
  // The gun on top, barrel pointing down toward the player.
  const Canvas cv = design_cv(img, c, 32, 32);
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {16, 24}, {2, 6}, 1);
      },
      warm(STEEL, 1));
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {16, 14}, 8);
      },
      warm(BRONZE, 3));
  lamp(cv, {16, 14}, 2.6f, CORE, 0);
}

void paint_gunship(Image& img, const Cell& c) {
  // Wide gunship, two cannons firing down.
  const Canvas cv = design_cv(img, c, 64, 32);
  const std::vector<Vec2> hull = mirrored({{32, 3}, {44, 5}, {62, 12}, {60, 18}, {44, 22}, {38, 29}, {32, 30}}, 32);
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(p, hull); }, warm(BRONZE, 2.5f),
      [](Vec2 p) { return std::fabs(p.x - 32) > 20 ? RUST : BRONZE; });
  for (float x : {16.0f, 48.0f}) {
    metal_part(
        cv,
        [&](Vec2 p) {
          return sd_box(p, {x, 24}, {2.4f, 6}, 1);
        },
        warm(IRON, 1));
    lamp(cv, {x, 29}, 1.2f, EYE, 0);
  }
  canopy(
      cv,
      [](Vec2 p) {
        return sd_ellipse(p, {32, 13}, 6, 4);
      },
      hex(0xFFA030), {32, 13}, 6);
}

void paint_weaver(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 32, 32);
  const std::vector<Vec2> dart = mirrored({{16, 1}, {19, 12}, {28, 26}, {26, 28}, {18, 24}, {16, 27}}, 16);
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(p, dart); }, warm(COPPER, 1.5f),
      [](Vec2 p) { return std::fabs(p.x - 16) > 4 ? RUST : COPPER; });
  lamp(cv, {16, 13}, 2, CORE, 0);
  for (float x : {23.5f, 8.5f}) lamp(cv, {x, 25}, 1, EYE, 0);
  class_accent(img, c, 1.08f, hex(0xFFF0C8));
}

void paint_fader_square(Image& img, const Cell& c) {
  // A glowing frame that materialises around the fader's blade.
  const Canvas cv = design_cv(img, c, 32, 32);
  auto sdf = [](Vec2 p) { return sd_cut(sd_box(p, {16, 16}, {14, 14}, 3), sd_box(p, {16, 16}, {10, 10}, 2)); };
  fill(cv, sdf, [](const Frag& f) {
    // The frame is 4 units wide, so its middle is 2 deep: t runs from 0 at either edge to 1 along
    // the centre, which makes the frame look like a glowing tube.
    const float t = clamp01(-f.d / 2);
    return Paint{mix(hex(0xA04020), CORE_HOT, t)};
  });
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks the column and the high bit the row, so 0 to 3 visit the four
    // corners.
    const Vec2 k{i % 2 ? 27.5f : 4.5f, i / 2 ? 27.5f : 4.5f};
    lamp(cv, k, 1.6f, CORE, 0);
  }
}

void paint_fader_spin(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 32, 32);
  auto sdf = [](Vec2 p) {
    const Vec2 q = p - Vec2{16, 16};
    const float a = std::atan2(q.y, q.x), r = length(q);
    // The absolute value makes the 1.5 factor give three lobes and also hides the atan2 wrap,
    // where the argument jumps by 3 pi. The r term sweeps the blades back, and the power below 1
    // fattens them. The radius stays between 4 and 11.
    const float blade = 4 + 7 * std::pow(std::fabs(std::sin(a * 1.5f + r * 0.12f)), 0.6f);
    return r - blade;
  };
  metal_part(cv, sdf, warm(STEEL, 1.5f));
  lamp(cv, {16, 16}, 3.2f, CORE, 0);
}

void paint_cruiser_hull(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 64, 64);
  const std::vector<Vec2> hull = mirrored({{32, 2}, {38, 8}, {44, 24}, {46, 44}, {42, 58}, {32, 62}}, 32);
  const std::vector<Vec2> wing = {{44, 30}, {58, 38}, {58, 48}, {45, 48}};
  auto sdf = [&](Vec2 p) {
    return std::min({sd_polygon(p, hull), sd_polygon(p, wing), sd_polygon(Vec2{64 - p.x, p.y}, wing)});
  };
  metal_part_by(cv, sdf, warm(BRONZE, 3),
                [](Vec2 p) { return bronze_panels(p, std::fabs(p.x - 32) > 13 ? RUST : BRONZE, 8); });
  for (float x : {24.0f, 40.0f}) lamp(cv, {x, 58}, 1.8f, PLASMA, 0);
  for (float y : {10.0f, 52.0f}) lamp(cv, {32, y}, 1.4f, CORE, 0);
}

void paint_cruiser_turret(Image& img, const Cell& c) {
  // The cruiser's big turret, barrel along the heading; the hull shows around it.
  const Canvas cv = design_cv(img, c, 64, 64);
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {32, 14}, {3, 12}, 1.5f);
      },
      warm(STEEL, 1.5f));
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {32, 32}, 11);
      },
      warm(COPPER, 4));
  detail(
      cv,
      [](Vec2 p) {
        return std::fabs(sd_circle(p, {32, 32}, 8)) - 0.5f;
      },
      IRON, 0.8f);
  lamp(cv, {32, 32}, 3.5f, CORE, 0);
}

void paint_hunter(Image& img, const Cell& c) {
  // A heavy hunter facing 45 k degrees clockwise from up, toward the player.
  draw_hunter(design_cv(img, c, 64, 64), c.frame * PI_F / 4);
}

// Shape and colour both sample through turned, while the lamps are rotated forward by a. All of
// them must use the same centre and angle or details slide off the hull: at a quarter turn the eye
// lamp moves from (32, 18) to (46, 32).
void draw_hunter(const Canvas& cv, float a) {
  const Vec2 centre{32, 32};
  const std::vector<Vec2> body = mirrored({{32, 4}, {37, 14}, {40, 30}, {38, 46}, {32, 52}}, 32);
  const std::vector<Vec2> claw = {{38, 16}, {56, 10}, {58, 20}, {50, 40}, {40, 42}};
  auto shape = [&](Vec2 p) {
    const Vec2 q = turned(p, centre, a);
    return std::min({sd_polygon(q, body), sd_polygon(q, claw), sd_polygon(Vec2{64 - q.x, q.y}, claw)});
  };
  metal_part_by(cv, shape, warm(BRONZE, 3.5f), [&](Vec2 p) {
    const Vec2 q = turned(p, centre, a);
    return std::fabs(q.x - 32) > 12 ? COPPER : bronze_panels(q, BRONZE, 10);
  });
  lamp(cv, centre + rotate({0, -14}, a), 3.2f, EYE, 0);
  lamp(cv, centre + rotate({0, 6}, a), 4.2f, CORE, 0);
  for (float s : {-1.0f, 1.0f}) lamp(cv, centre + rotate({s * 19, -14}, a), 1.5f, CORE_HOT, 0);
}

void paint_spinning_shot(Image& img, const Cell& c) {
  // A spiked energy ball; its spikes grow over the four frames.
  const Canvas cv = design_cv(img, c, 32, 32);
  const float spike = 10 + c.frame * 1.6f;
  auto sdf = [&](Vec2 p) {
    const Vec2 q = p - Vec2{16, 16};
    const float a = std::atan2(q.y, q.x);
    const float r = 7 + (spike - 7) * std::pow(std::fabs(std::cos(a * 3)), 6.0f);
    return length(q) - r;
  };
  fill(cv, sdf, [](const Frag& f) {
    const float r = length(f.p - Vec2{16, 16}) / 14;
    return Paint{mix(hex(0xFFE8FF), hex(0xC030C0), clamp01(r * 1.3f))};
  });
  lamp(cv, {16, 16}, 3, WHITE, 0);
  rim_keyed(img, c.rect, hex(0xFFB4F4));  // a shot: magenta with a light rim, off the fleet's orange
}

}  // namespace nova::assets
