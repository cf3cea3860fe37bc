// Fire, explosions, smoke and flashes: soft glows on black for the additive presets, shaded
// puffs with a keyed silhouette for the blended ones.
#include "art.h"
#include "painters.h"
#include "sprites.h"

namespace nova::assets {

namespace {

using namespace palette;

// Zero at and beyond the cell border so a stretched additive quad never shows its edges.
float edge_fade(const Cell& c, Vec2 p, float margin) {
  const float dx = std::min(p.x, c.rect.width() - p.x), dy = std::min(p.y, c.rect.height() - p.y);
  return smoothstep(0.5f, margin, std::min(dx, dy));
}

// A burning ball: heat 0..1 at p for a ball of radius R; age 0 (fresh) .. 1 (spent).
float fireball_heat(Vec2 p, Vec2 c, float R, float age, std::uint32_t seed) {
  const Vec2 q = (p - c) * (1 / R);
  const float r = length(q);
  const float n = fbm(q.x * 2.6f + 7, q.y * 2.6f + age * 3, seed, 4);
  const float body = 1 - r + (n - 0.5f) * (0.6f + age);
  const float hollow = age > 0.4f ? smoothstep(0.2f, 0.9f, age) * clamp01(1 - r * 2.2f) : 0;
  return clamp01(body * (1.6f - age) - hollow);
}

}  // namespace

void paint_explosion(Image& img, const Cell& c) {
  // Drawn added onto the playfield, so darkness is simply nothing: the ball burns out over the
  // first half, and the late frames are embers that scatter, shrink and dim on black.
  const Canvas cv = cell_cv(img, c);
  const float t = c.frame / 15.0f;
  const float R = 5 + 11 * std::sqrt(t);
  const float burn = 1 - smoothstep(0.3f, 0.75f, t);  // how much of the fireball is left
  add_light(cv, [&](Vec2 p) {
    const float h = fireball_heat(p, {16, 16}, R, std::min(t, 0.6f), 900) * burn;
    const float flash = c.frame < 3 ? std::exp(-length(p - Vec2{16, 16}) / (2.5f + c.frame)) * (1 - c.frame / 3.0f) : 0;
    Rgb light = fire_ramp(h * (1.1f - 0.4f * t)) * (h > 0 ? std::min(1.0f, h * 3) : 0) + WHITE * flash;
    // Embers: small hot specks flung out from the centre, fewer and dimmer frame by frame.
    const float spread = 4 + 11 * t;
    for (int k = 0; k < 18; ++k) {
      const float a = k * 2.39996f + 0.3f, dist = spread * (0.45f + 0.55f * hash01(k, 1, 901));
      if (hash01(k, 2, 902) > 1.2f - t * 0.5f) continue;  // the first to go out
      const Vec2 e = Vec2{16, 16} + Vec2{std::cos(a), std::sin(a)} * dist;
      const float glow_k = std::exp(-dot(p - e, p - e) / (1.1f + 0.6f * (1 - t)));
      light = light + fire_ramp(0.9f - 0.4f * t) * (glow_k * (1.7f - t) * smoothstep(0.15f, 0.45f, t));
    }
    // The faint red heat the embers leave in the air around them.
    const float r = length(p - Vec2{16, 16}) / spread;
    light = light + fire_ramp(0.2f) * (0.22f * std::exp(-r * r * 1.5f) * smoothstep(0.3f, 0.6f, t));
    return light * edge_fade(c, p, 2.5f);
  });
}

void draw_fireball(const Canvas& cv, float t, std::uint32_t seed) {
  const float R = 5 + 10 * std::sqrt(t);
  add_light(cv, [&](Vec2 p) {
    const float h = fireball_heat(p, {16, 16}, R, t, seed);
    const float r = length(p - Vec2{16, 16});
    return fire_ramp(h * (1.1f - 0.5f * t)) * (h > 0 ? std::min(1.0f, h * 3) : 0) * (1 - 0.65f * t) *
           smoothstep(16, 13, r);
  });
}

void paint_wreck_fire(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float t = c.frame / 3.0f;
  add_light(cv, [&](Vec2 p) {
    const float h = fireball_heat(p, {16, 16 - 2 * t}, 9 + 3 * t, 0.2f + 0.6f * t, 321 + c.frame);
    return fire_ramp(h) * std::min(1.0f, h * 2.5f) * (1 - 0.4f * t) * edge_fade(c, p, 3);
  });
}

void paint_smoke_puff(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const float w = static_cast<float>(c.rect.width());
  const float t = c.frames > 1 ? c.frame / static_cast<float>(c.frames - 1) : 0;
  const Vec2 centre{w / 2, w / 2};
  const std::uint32_t seed = 4000 + 17 * c.frame + 100 * c.variant;
  if (c.variant == 1) {  // bomb smoke: an added, pale blue haze that thins out
    add_light(cv, [&](Vec2 p) {
      const float r = length(p - centre) / (w * (0.3f + 0.15f * t));
      const float n = fbm(p.x * 0.4f, p.y * 0.4f, seed, 3);
      const float k = clamp01(1 - r + (n - 0.5f) * 0.7f);
      return hex(0x8090C0) * (k * k * (0.9f - 0.4f * t)) * edge_fade(c, p, 2);
    });
    return;
  }
  // A lumpy puff lit from the upper left; grows and pales with age.
  const float R = w * (0.3f + 0.12f * t);
  auto sdf = [&](Vec2 p) {
    const float n = fbm(p.x * 6 / w, p.y * 6 / w, seed, 3);
    return length(p - centre) - R * (0.8f + 0.45f * n);
  };
  const Rgb base = mix(hex(0x4A4440), hex(0x8A8680), t);
  fill(cv, sdf, [&](const Frag& f) {
    const Vec2 q = (f.p - centre) * (1 / R);
    const float light = clamp01(0.65f - 0.35f * (q.x + q.y) + 0.25f * fbm(f.p.x * 0.3f, f.p.y * 0.3f, seed + 9, 3));
    return Paint{base * (0.45f + 0.75f * light)};
  });
}

void paint_loss_flash(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const Vec2 centre{16, 16};
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = p - centre;
    const float r = length(q) / 15;
    const float ang = std::atan2(q.y, q.x);
    const float rays = std::pow(std::fabs(std::cos(ang * 4)), 12.0f);
    float k = 0;
    Rgb tint = hex(0xFFE8C0);
    switch (c.frame) {
      case 0:
        k = std::exp(-r * 5) * 1.6f + rays * clamp01(1 - r) * 0.9f;
        break;
      case 1:
        k = std::exp(-std::pow((r - 0.35f) / 0.12f, 2.0f)) + std::exp(-r * 6) + rays * clamp01(1 - r) * 0.5f;
        break;
      case 2:
        k = std::exp(-std::pow((r - 0.6f) / 0.14f, 2.0f)) * 0.9f + std::exp(-r * 7) * 0.6f;
        tint = hex(0xFFC890);
        break;
      case 3:
        k = std::exp(-std::pow((r - 0.78f) / 0.16f, 2.0f)) * 0.6f;
        tint = hex(0xFF9A60);
        break;
      default:
        k = std::exp(-r * r * 3) * 0.45f;
        tint = hex(0xFFB080);
        break;
    }
    return tint * k * edge_fade(c, p, 2);
  });
}

void paint_blast_ring(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);  // 30 x 30
  const Vec2 centre{15, 15};
  add_light(cv, [&](Vec2 p) {
    const float r = length(p - centre);
    const float ring = std::exp(-std::pow((r - 12) / 1.4f, 2.0f));
    const float inner = clamp01(1 - r / 12) * 0.18f;
    return (hex(0xFFD8A0) * ring + hex(0xFF7030) * inner) * edge_fade(c, p, 1.5f);
  });
}

void paint_burst_pod(Image& img, const Cell& c) {
  // A swelling spore pod, drawn up to 96 pixels wide from its 16 texels with nearest sampling:
  // so a sphere in four broad shading steps with one highlight and a dark rim, and no texel
  // noise. Pale, so that the game's red tint shows; cracks glow open in the last two frames.
  const Canvas cv = cell_cv(img, c);
  const Vec2 m{8, 8};
  const float R = c.frame == 1 ? 6.9f : c.frame >= 2 ? 7.2f : 6.5f;
  // Under the full red tint only the red channel is left, so the steps are far apart and the top
  // one stays well under white, which the highlight keeps for itself.
  static const Rgb steps[4] = {hex(0x584868), hex(0x887898), hex(0xB0A4BC), hex(0xCCC4D6)};
  fill(
      cv, [&](Vec2 p) { return sd_circle(p, m, R); },
      [&](const Frag& f) {
        const Vec2 q = (f.p - m) * (1 / R);
        const float light = clamp01(0.52f - 0.4f * (q.x + q.y));
        Rgb col = steps[std::min(3, static_cast<int>(light * 4))];
        if (length(q) > 0.82f) col = hex(0x2C1C30);                         // the rim
        if (length(q - Vec2{-0.36f, -0.36f}) < 0.17f) col = hex(0xFFFFFF);  // the highlight
        if (c.frame >= 2) {  // three cracks from the middle, wider in the last frame
          for (float a : {0.5f, 2.6f, 4.7f}) {
            const Vec2 dir{std::cos(a), std::sin(a)};
            const float along = dot(q, dir), off = std::fabs(q.x * dir.y - q.y * dir.x);
            if (along > -0.05f && along < 0.8f && off < 0.07f + 0.08f * (c.frame - 2)) col = hex(0xFFF4E8);
          }
        }
        return Paint{col};
      });
}

void paint_missile_head(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_polygon(p, {{8, 1}, {10, 5}, {10, 12}, {12.5f, 15}, {3.5f, 15}, {6, 12}, {6, 5}});
      },
      Metal{hex(0xE0E0E8), 1, 0.8f, 0.6f, 0.6f});
  detail(
      cv,
      [](Vec2 p) {
        return sd_polygon(p, {{8, 1}, {10, 5}, {6, 5}});
      },
      hex(0xE03020));
  lamp(cv, {8, 13.5f}, 1.3f, hex(0xFFD060), 0);
}

void paint_missile_trail(Image& img, const Cell& c) {
  // Cross-section of the smoke ribbon: brightest along its middle, never black inside.
  const Canvas cv = cell_cv(img, c);
  paint_all(
      cv,
      [&](Vec2 p) {
        const float x = std::fabs(p.x - 8) / 8;
        const float n = 0.85f + 0.15f * value_noise(p.x * 0.8f, p.y * 0.8f, 55);
        return mix(hex(0x585060), hex(0xFFFFFF), std::pow(1 - x, 1.5f)) * n;
      },
      true);
}

void paint_item_burst(Image& img, const Cell& c) {
  // A splash of droplets flying outward; the game tints it red or violet.
  const Canvas cv = cell_cv(img, c);
  const float t = c.frame / 7.0f;
  const Vec2 centre{16, 16};
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = p - centre;
    const float r = length(q);
    const float ring_r = 3 + 10 * std::sqrt(t);
    const float ring = std::exp(-std::pow((r - ring_r) / (1.2f + 1.5f * t), 2.0f));
    const float ang = std::atan2(q.y, q.x);
    const float drops =
        std::pow(std::fabs(std::sin(ang * 5 + 0.7f)), 6.0f) * std::exp(-std::pow((r - ring_r * 1.15f) / 1.2f, 2.0f));
    const float core = std::exp(-r / 2.0f) * (1 - t);
    return WHITE * ((ring * 0.7f + drops * 0.9f) * (1 - 0.6f * t) + core) * edge_fade(c, p, 2);
  });
}

void paint_hurt_flash(Image& img, const Cell& c) {
  // Eight steps of a crackling damage ring around the ship (32 texels drawn 64 pixels wide).
  const Canvas cv = design_cv(img, c, 64, 64);
  const Vec2 centre{32, 32};
  const float t = c.frame / 7.0f;
  add_light(cv, [&](Vec2 p) {
    const Vec2 q = p - centre;
    const float r = length(q);
    const float ang = std::atan2(q.y, q.x);
    const float ring_r = 14 + 12 * t;
    const float crackle = fbm(ang * 3 + c.frame * 1.7f, r * 0.15f, 808, 3);
    const float ring = std::exp(-std::pow((r - ring_r) / (2.5f + 2 * t), 2.0f)) * (0.5f + 0.9f * crackle);
    const float arcs = std::pow(clamp01(1 - std::fabs(fbm(ang * 2.5f, r * 0.12f + c.frame, 909, 3) - 0.5f) * 9), 3.0f) *
                       clamp01(1 - r / 30) * (1 - t);
    const float border = smoothstep(0, 6, std::min({p.x, p.y, 64 - p.x, 64 - p.y}));
    return (hex(0xFF5030) * ring + hex(0xFFD0A0) * arcs) * (1 - 0.5f * t) * border;
  });
}

void paint_cloud(Image& img, const Cell& c) {
  // A night cloud the ship dives through; soft everywhere, stretched by the game to 200+ pixels.
  const Canvas cv = cell_cv(img, c);
  const float w = static_cast<float>(c.rect.width()), h = static_cast<float>(c.rect.height());
  add_light(cv, [&](Vec2 p) {
    const float x = (p.x - w / 2) / (w / 2), y = (p.y - h / 2) / (h / 2);
    const float r = std::sqrt(x * x + y * y);
    const float n = fbm(p.x * 0.09f, p.y * 0.09f, 1234, 5);
    const float k = clamp01((1 - r) * 1.3f + (n - 0.5f) * 1.1f);
    return mix(hex(0x405070), hex(0xB0C0E0), n) * (k * k * 0.8f) * edge_fade(c, p, 6);
  });
}

void paint_boss_beam(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  paint_all(
      cv,
      [&](Vec2 p) {
        const float x = std::fabs(p.x - 16) / 14;
        if (x >= 1) return Rgb{};
        const float wave = 0.9f + 0.1f * std::sin(p.y * 0.8f);
        return mix(BOSS_CORE * 0.6f, hex(0xFFF0FF), std::pow(1 - x, 2.0f)) * wave;
      },
      false);
  for (int y = c.rect.top; y < c.rect.bottom; ++y)
    for (int x = c.rect.left + 3; x < c.rect.right - 3; ++x) img.mark_solid(x, y);
}

void paint_large_explosion(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  add_light(cv, [&](Vec2 p) {
    const float h = fireball_heat(p, {16, 16}, 13, 0.35f, 5150);
    const float ring = std::exp(-std::pow((length(p - Vec2{16, 16}) - 12.5f) / 1.5f, 2.0f)) * 0.5f;
    return (fire_ramp(h) * std::min(1.0f, h * 2) + hex(0xFFC080) * ring) * edge_fade(c, p, 2.5f);
  });
}

void paint_hunter_exhaust(Image& img, const Cell& c) {
  // A jet plume below the hunter: a keyed flame shape with a hot core, six flickering steps.
  const Canvas cv = cell_cv(img, c);
  const float phase = c.frame * 1.05f;
  auto sdf = [&](Vec2 p) {
    const float t = clamp01((p.y - 4) / 54);
    const float wobble = std::sin(p.y * 0.25f + phase * 2) * 2 * t;
    const float half = (7 - 4 * t) * (1 - t * t * 0.6f) + 1.2f * std::sin(phase + p.y * 0.12f);
    return std::max(std::fabs(p.x - 32 - wobble) - half, std::max(4 - p.y, p.y - (52 + 6 * std::sin(phase))));
  };
  fill(cv, sdf, [&](const Frag& f) {
    const float t = clamp01((f.p.y - 4) / 54);
    const float core = clamp01(-f.d / 5);
    return Paint{mix(fire_ramp(0.35f + 0.4f * (1 - t)), hex(0xFFFFE0), core * (1 - t))};
  });
}

}  // namespace nova::assets
