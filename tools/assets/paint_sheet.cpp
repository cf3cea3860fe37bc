// The sprite sheet's small pictures: shots, bullets, sparks, debris, items and their markers.
#include "art.h"
#include "painters.h"
#include "text.h"

#include <array>

namespace nova::assets {

namespace {

using namespace palette;

// Items wear a dark 1-pixel outline and a light inner edge; shots have a light outer edge and no
// outline, so the two never read alike.
constexpr Rgb ITEM_OUTLINE = hex(0x10101C);

// Paints small sprites, one cell at a time, into an image they share. Each painter lays a canvas
// over its cell, either in the cell's own pixels or on a fixed design grid, and shades it point by
// point. Glowing sprites add light and must then run key_glow over the same rectangle; solid ones
// fill signed-distance shapes, negative inside, and skip that step. The cell's variant picks the
// kind and its frame drives the motion, so frame limits matter wherever a frame becomes an index
// or a divisor.
Vec2 mid(const Cell& c) { return {c.rect.width() / 2.0f, c.rect.height() / 2.0f}; }

// A glowing ball: white core, coloured body, ring highlight turning with the frame.
void energy_ball(Image& img, const Cell& c, Rgb body, Rgb rim, float radius, float spin) {
  const Canvas cv = cell_cv(img, c);
  const Vec2 m = mid(c);
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = p - m;
    const float r = length(q) / radius;
    const float ang = std::atan2(q.y, q.x) - spin;
    const float swirl = 0.75f + 0.25f * std::cos(ang * 2);
    const float k = r < 1 ? 1.0f : std::exp(-(r - 1) * 3.5f);
    return mix(body * swirl, WHITE, clamp01(1.4f - r * 1.5f)) * k;
  });
  key_glow(img, c.rect, 0.14f);
  rim_keyed(img, c.rect, rim);
}

// A solid little gem with a moving glint; shape 0 rounded square (a canister: no shot is square),
// 1 diamond, 2 capsule.
void gem(Image& img, const Cell& c, Rgb colour, int shape, float glint, float size = 1) {
  const Canvas cv = design_cv(img, c, 16, 16);
  auto sdf = [&](Vec2 p) {
    if (shape == 1)
      return sd_polygon(p, {{8, 8 - 6.5f * size}, {8 + 5.5f * size, 8}, {8, 8 + 6.5f * size}, {8 - 5.5f * size, 8}});
    if (shape == 2) return sd_capsule(p, {8, 8 - 3.5f * size}, {8, 8 + 3.5f * size}, 3.6f * size);
    return sd_box(p, {8, 8}, {5.2f * size, 5.2f * size}, 1.6f * size);
  };
  fill(cv, sdf, [&](const Frag& f) {
    const Vec2 q = f.p - Vec2{8, 8};
    const float light = clamp01(0.6f - 0.08f * (q.x + q.y));
    const float rim = 1 - smoothstep(0, 1.2f, -f.d);
    Rgb col = colour * (0.45f + 0.8f * light);
    col = mix(col, mix(colour, WHITE, 0.55f), rim * 0.8f);
    const float g = std::exp(-length(q - Vec2{-2 + glint * 4, -2.5f + glint * 1.5f}) * 1.2f);
    return Paint{col + WHITE * g};
  });
  outline_keyed(img, c.rect, ITEM_OUTLINE);
}

}  // namespace

void paint_sub_shot(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float w = static_cast<float>(c.rect.width());
  const float tilt = c.variant == 0 ? -0.3f : c.variant == 1 ? 0.3f : 0.0f;
  const float len = c.variant == 2 ? 12.0f : 5.5f, rad = c.variant == 2 ? 4.5f : 2.4f;
  const Vec2 m{w / 2, w / 2};
  const Vec2 dir = rotate({0, -1}, tilt);
  const float bright = c.frame ? 1.25f : 1.0f;
  add_light(cv, [&](Vec2 p) {
    // The streak reaches further back than forward. For the centre shot of length 12 that is 7.2
    // behind the middle and 4.8 ahead.
    const float d = sd_segment(p, m - dir * (len * 0.6f), m + dir * (len * 0.4f));
    // The squared distance keeps the white core tight while the halo spreads. At one rad from the
    // line the core is down to about 0.06, the halo to about 0.26.
    const float core = std::exp(-d * d / (rad * rad * 0.35f));
    const float halo = std::exp(-d / rad) * 0.7f;
    return (PLASMA * halo + hex(0xE8F6FF) * core) * bright;
  });
  key_glow(img, c.rect, 0.16f);
}

void paint_muzzle_flash(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);  // 16 x 32, base at the bottom (the ship's nose)
  add_light(cv, [&](Vec2 p) {
    // Height along the flame, 0 at the bottom edge and 1 from y = 2 upwards, where the brightness
    // below reaches zero.
    const float t = clamp01((32 - p.y) / 30);
    // Half-width, from 5 at the base (4 on the second frame) to 0.8 at the tip. The added 0.8 also
    // keeps the next line from dividing by zero.
    const float w = (c.frame ? 3.2f : 4.2f) * (1 - t) + 0.8f;
    const float lat = std::fabs(p.x - 8) / w;
    const float k = clamp01(1 - lat * lat) * std::pow(1 - t, c.frame ? 0.8f : 1.3f);
    return mix(PLASMA, WHITE, k) * k * 1.3f;
  });
  key_glow(img, c.rect, 0.15f);
}

void paint_muzzle_spark(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float r = 3.2f - c.frame * 0.8f;
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = p - Vec2{4, 4};
    const float k = std::exp(-length(q) / r * 1.5f) +
                    (std::exp(-std::fabs(q.x) * 3) + std::exp(-std::fabs(q.y) * 3)) * 0.3f * (r / 3.2f);
    return mix(hex(0x80B0FF), WHITE, clamp01(k)) * k;
  });
  key_glow(img, c.rect, 0.15f);
}

// Enemy shots keep to violet, magenta and cyan, away from the orange of the fleet that fires them,
// and each carries a light rim of its own hue.
void paint_round_bullet(Image& img, const Cell& c) {
  energy_ball(img, c, hex(0xD048FF), hex(0xECB4FF), 4.2f, c.frame * PI_F / 4);
}

void paint_pod_bullet(Image& img, const Cell& c) {
  energy_ball(img, c, hex(0x30D8FF), hex(0xB0F4FF), 3.2f + 0.5f * (c.frame % 2), c.frame * PI_F / 2);
}

void paint_kind_bullet(Image& img, const Cell& c) {
  if (c.variant == 1) {  // a spinning magenta needle
    const Canvas cv = cell_cv(img, c);
    const Vec2 dir = rotate({0, -1}, c.frame * PI_F / 8);
    add_light(cv, [&](Vec2 p) {
      const float d = sd_segment(p, Vec2{8, 8} - dir * 4.5f, Vec2{8, 8} + dir * 4.5f);
      return mix(hex(0xFF30D0), WHITE, std::exp(-d * d * 1.2f)) * (std::exp(-d / 1.6f) * 1.3f);
    });
    key_glow(img, c.rect, 0.16f);
    rim_keyed(img, c.rect, hex(0xFFA8F0));
    return;
  }
  // A heavy violet ring bullet with a rotating notch.
  const Canvas cv = cell_cv(img, c);
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = p - Vec2{8, 8};
    const float r = length(q);
    const float a = std::atan2(q.y, q.x) - c.frame * PI_F / 4;
    const float ring = std::exp(-std::pow((r - 4.8f) / 1.3f, 2.0f)) * (0.6f + 0.4f * std::cos(a));
    return hex(0xA070FF) * ring * 1.4f + WHITE * std::exp(-r / 1.2f);
  });
  key_glow(img, c.rect, 0.16f);
  rim_keyed(img, c.rect, hex(0xCCB8FF));
}

void paint_carrier_bomb(Image& img, const Cell& c) {
  // An iron bomb with glowing seams, tumbling over four frames.
  const Canvas cv = design_cv(img, c, 32, 32);
  const float a = c.frame * PI_F / 4;
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {16, 16}, 10);
      },
      Metal{IRON, 4, 0.7f});
  for (int k = 0; k < 2; ++k) {
    const Vec2 dir = rotate({1, 0}, a + k * PI_F / 2);
    detail(
        cv,
        [&](Vec2 p) {
          return sd_cut(sd_capsule(p, Vec2{16, 16} - dir * 9, Vec2{16, 16} + dir * 9, 0.8f), sd_circle(p, {16, 16}, 3));
        },
        hex(0xFF6020));
  }
  lamp(cv, {16, 16}, 2.5f, EYE, 0);
}

void paint_homing_bomb(Image& img, const Cell& c) {
  const Canvas cv = design_cv(img, c, 16, 32);
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_polygon(p, {{3, 3}, {13, 3}, {10, 8}, {10, 24}, {8, 30}, {6, 24}, {6, 8}});
      },
      Metal{STEEL, 1.4f, 0.8f});
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {8, 5}, {5, 1.6f}, 0.6f);
      },
      Metal{RUST, 1});
  lamp(cv, {8, 18}, c.frame ? 2.4f : 1.5f, c.frame ? EYE : hex(0x802010), 0);
}

void paint_rising_shot(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float tail = 3 + c.frame * 1.5f;
  add_light(cv, [&](Vec2 p) {
    const float d = sd_segment(p, {8, 6}, {8, 6 + tail});
    return mix(hex(0x40FFD0), WHITE, std::exp(-length(p - Vec2{8, 6}) / 1.8f)) * (std::exp(-d / 1.8f) * 1.3f);
  });
  key_glow(img, c.rect, 0.15f);
  rim_keyed(img, c.rect, hex(0xB8FFEC));
}

void paint_cross_bullet(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float a = c.frame * PI_F / 16;
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = rotate(p - Vec2{8, 8}, -a);
    const float arms = std::min(std::max(std::fabs(q.x) - 6, std::fabs(q.y) - 1.3f),
                                std::max(std::fabs(q.y) - 6, std::fabs(q.x) - 1.3f));
    return mix(BOSS_CORE, WHITE, std::exp(-length(q) / 1.8f)) * (std::exp(-std::max(arms, 0.0f) / 1.1f) * 1.2f);
  });
  key_glow(img, c.rect, 0.15f);
  rim_keyed(img, c.rect, hex(0xFFB0E0));
}

void paint_debris(Image& img, const Cell& c) {
  // A tumbling shard torn from a hull: dark metal with glowing hot edges that cool frame by frame.
  const Canvas cv = design_cv(img, c, 16, 16);
  const float a = c.frame * 1.1f, s = 1 - c.frame * 0.08f;
  const std::vector<Vec2> shard = transformed({{8, 2}, {13, 7}, {11, 13}, {4, 11}, {3, 6}}, {8, 8}, a, s, s);
  const float cool = c.frame / 5.0f;
  fill(
      cv, [&](Vec2 p) { return sd_polygon(p, shard); },
      [&](const Frag& f) {
        const float edge = 1 - smoothstep(0.2f, 1.8f, -f.d);
        const Rgb metal = shade_metal(Metal{IRON, 1.2f, 0.5f, 0.3f}, f, cv.scale);
        const Rgb hot = mix(hex(0xFFF0B0), hex(0xE04010), cool);
        return Paint{mix(metal, hot, edge * (1 - 0.5f * cool))};
      });
}

void paint_shot_spark(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float t = c.frame / 4.0f;
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = p - Vec2{8, 8};
    const float r = length(q);
    const float ang = std::atan2(q.y, q.x);
    // The cosine of three times the angle, made positive, peaks six times a turn, and the eighth
    // power narrows those peaks into rays.
    const float rays = std::pow(std::fabs(std::cos(ang * 3 + t)), 8.0f) * std::exp(-r / (2 + 4 * t));
    // The ring grows from radius 2 to 6 and fades out by frame 4, when only the rays remain.
    const float ring = std::exp(-std::pow((r - 2 - 4 * t) / 1.0f, 2.0f)) * (1 - t);
    return mix(PLASMA, WHITE, std::exp(-r)) * ((rays + ring) * (1.3f - 0.6f * t) + std::exp(-r * 1.5f) * (1 - t));
  });
  key_glow(img, c.rect, 0.16f);
}

void paint_item(Image& img, const Cell& c) {
  // Item kinds by what the hand brings home: capsules (cargo 1), canisters (cargo 2) and the
  // rare jewels that unlock picture pages.
  const int kind = c.variant;
  const float glint = c.frames > 1 ? static_cast<float>(c.frame) / (c.frames - 1) : 0;
  switch (kind) {
    case 0:
      gem(img, c, hex(0xFFE070), 1, glint, 1.1f);
      break;  // the boss item
    case 1:
      gem(img, c, hex(0x40A0FF), 2, glint);
      break;
    case 7:
      gem(img, c, hex(0x50D0FF), 2, glint);
      break;
    case 9:
      gem(img, c, hex(0x6080FF), 2, glint);
      break;
    case 14:
      gem(img, c, hex(0x30E0E0), 2, glint);
      break;
    case 2:
      gem(img, c, hex(0x60E060), 0, glint);
      break;
    case 3:
      gem(img, c, hex(0xA0E040), 0, glint);
      break;
    case 4:
      gem(img, c, hex(0xFFB030), 0, glint, c.frame == 2 ? 0.8f : 1.0f);
      break;
    case 5:
      gem(img, c, hex(0xFF8040), 0, glint);
      break;
    case 6:
      gem(img, c, hex(0x40E0A0), 0, glint);
      break;
    case 8:
      gem(img, c, hex(0xFF4060), 1, glint);
      break;
    case 10:
      gem(img, c, hex(0xC060FF), 1, glint);
      break;
    case 11:
      gem(img, c, hex(0x40FF90), 1, glint);
      break;
    case 12:
      gem(img, c, hex(0xFFA0E0), 1, glint);
      break;
    default:
      gem(img, c, hex(0xFFFFFF), 1, glint);
      break;
  }
}

void paint_cargo_icon(Image& img, const Cell& c) {
  if (c.variant == 1)
    gem(img, c, hex(0x40A0FF), 2, 0.3f, 0.9f);
  else if (c.variant == 2)
    gem(img, c, hex(0x60E060), 0, 0.3f, 0.9f);
  else
    gem(img, c, hex(0xFFD050), 1, 0.3f, 0.95f);
}

void paint_marker(Image& img, const Cell& c) {
  // A tag over an item: common markers 0..2 in cyan, the rare ones 3..9 in gold.
  static const char* const words[10] = {"GET", "GRAB", "TAKE", "RARE", "BONUS", "LUCKY", "WOW", "HOT", "TOP", "MAX"};
  const bool rare = c.frame >= 3;
  const Canvas cv = design_cv(img, c, 32, 16);
  fill(
      cv,
      [](Vec2 p) {
        return std::min(sd_box(p, {16, 6.5f}, {14.5f, 5.5f}, 2.5f), sd_polygon(p, {{13, 11}, {19, 11}, {16, 15}}));
      },
      [&](const Frag& f) {
        const float rim = 1 - smoothstep(0, 1.1f, -f.d);
        return Paint{mix(rare ? hex(0x3A2A08) : hex(0x082838), rare ? hex(0xFFD060) : hex(0x60E0FF), rim)};
      });
  TextStyle st;
  st.font = Font::Condensed;
  st.size = 9;
  st.top = rare ? hex(0xFFF4B0) : hex(0xE0FFFF);
  st.bottom = rare ? hex(0xFFB020) : hex(0x60D0FF);
  draw_text(img, {c.rect.left + 2, c.rect.top + 1, c.rect.right - 2, c.rect.top + 12}, words[c.frame], st);
}

void paint_released_item(Image& img, const Cell& c) {
  // Items flung out of the delivered row: jewels (kinds 0..3), capsules (4, 5), sparks (6..12).
  const float glint = c.frames > 1 ? static_cast<float>(c.frame) / (c.frames - 1) : 0.5f;
  static const std::uint32_t jewels[4] = {0xFFE070, 0xFF4060, 0xC060FF, 0x40FF90};
  if (c.variant <= 3) {
    gem(img, c, hex(jewels[c.variant]), 1, glint, 0.9f + 0.1f * std::cos(c.frame * PI_F / 4));
  } else if (c.variant <= 5) {
    gem(img, c, hex(c.variant == 4 ? 0x40A0FF : 0x60E060), c.variant == 4 ? 2 : 0, glint);
  } else {
    const Canvas cv = cell_cv(img, c);
    const Rgb tint = hex(std::array<std::uint32_t, 7>{0xFFD060, 0xFF7050, 0x80E0FF, 0xA0FF80, 0xFF80E0, 0xFFFFFF,
                                                      0xC0A0FF}[c.variant - 6]);
    add_light(cv, [&](Vec2 p) {
      const Vec2 q = p - Vec2{8, 8};
      const float k = std::exp(-length(q) / 2.2f) + (std::exp(-std::fabs(q.x) * 2) + std::exp(-std::fabs(q.y) * 2)) *
                                                        0.35f * clamp01(1 - length(q) / 7);
      return mix(tint, WHITE, clamp01(std::exp(-length(q) / 1.5f))) * k;
    });
    key_glow(img, c.rect, 0.1f);
  }
}

}  // namespace nova::assets
