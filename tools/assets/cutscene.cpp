// The pre-boss scene: the friendly mothership, the monitor's two pictures, and the forty frames
// of the guardian's seed waking in the fortress deck (copied without colour key, so each frame
// carries the deck it lies on).
#include "art.h"
#include "backgrounds.h"
#include "painters.h"
#include "sprites.h"
#include "text.h"

namespace nova::assets {

namespace {

using namespace palette;

// Where the figure's frames lie on the last ground picture (b12): the scene places frame 0..33
// at the deck point that shows at (123, 260) of that picture, and the larger frames 33 pixels
// to the left and 33 (or 97) pixels higher, so every frame lands on the same spot of the deck.
constexpr float FIGURE_X = 123, FIGURE_Y = 260;

// The deck under the figure: the very pixels of the ground picture it lies on.
void deck_background(Image& img, Rect r, float gx, float gy) {
  const Image& b12 = ground_picture(12);
  const int x0 = static_cast<int>(gx), y0 = static_cast<int>(gy);
  img.copy_from(b12, {x0, y0, x0 + r.width(), y0 + r.height()}, r.left, r.top);
}

// Monitor look: dark green phosphor, scan lines and a vignette over whatever was drawn.
void phosphor(Image& img, Rect r) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const Rgb c = img.get(x, y);
      const float l = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
      const float u = (x - r.left) / static_cast<float>(r.width()) - 0.5f,
                  v = (y - r.top) / static_cast<float>(r.height()) - 0.5f;
      const float vignette = 1 - 1.1f * (u * u + v * v);
      const float scan = (y - r.top) % 2 ? 0.82f : 1.0f;
      const Rgb tint = mix(hex(0x03160C), hex(0x7CFFB0), clamp01(l * 1.3f));
      img.set(x, y, tint * (vignette * scan) + hex(0x041A10) * 0.6f);
      img.mark_solid(x, y);
    }
}

}  // namespace

void paint_mothership(Image& img, const Cell& c) {
  // The player's mothership, nose up: silver-blue like the ship, a flight deck down its spine.
  const Canvas cv = design_cv(img, c, 128, 128);
  const std::vector<Vec2> hull =
      mirrored({{64, 4}, {74, 14}, {82, 40}, {110, 64}, {116, 88}, {100, 100}, {84, 104}, {78, 120}, {64, 124}}, 64);
  metal_part_by(
      cv, [&](Vec2 p) { return sd_polygon(p, hull); }, Metal{HULL, 4, 0.7f, 0.8f, 0.9f},
      [](Vec2 p) {
        const float dx = std::fabs(p.x - 64);
        Rgb col = dx < 10 ? HULL * 1.05f : mix(HULL, HULL_DARK, clamp01((dx - 10) / 50));
        if (dx > 30 && std::fabs(p.y - 72 + (dx - 30) * 0.3f) < 2) col = ACCENT;
        return col;
      });
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {64, 62}, {8, 40}, 3);
      },
      Metal{hex(0x4A5A70), 2, 0.4f});
  for (int i = 0; i < 8; ++i)
    detail(
        cv,
        [&](Vec2 p) {
          return sd_box(p, {64, 28.0f + i * 9}, {1, 2.5f}, 0.5f);
        },
        hex(0xF0F0C0));
  metal_part(
      cv,
      [](Vec2 p) {
        return sd_box(p, {84, 52}, {5, 9}, 2);
      },
      Metal{HULL, 2, 0.7f});  // bridge tower
  canopy(
      cv,
      [](Vec2 p) {
        return sd_box(p, {84, 48}, {3.5f, 2}, 1);
      },
      CANOPY, {84, 48}, 5);
  for (float x : {46.0f, 64.0f, 82.0f}) {
    metal_part(
        cv,
        [&](Vec2 p) {
          return sd_box(p, {x, 112}, {6, 6}, 2);
        },
        Metal{HULL_DARK, 2, 0.5f});
    lamp(cv, {x, 114}, 3, PLASMA, 0);
  }
  for (float s : {-1.0f, 1.0f}) lamp(cv, {64 + s * 50, 90}, 2, s < 0 ? hex(0xFF4040) : hex(0x40FF60), 0);
}

void paint_monitor_picture(Image& img, const Cell& c) {
  Image tmp(c.rect.width(), c.rect.height());
  const Rect all = tmp.bounds();
  if (c.variant == 0) {
    // A map of the approach: the city grid, the route and the fortress marked.
    Canvas cv = cell_canvas(tmp, all);
    paint_all(
        cv,
        [](Vec2 p) {
          const bool grid = std::fmod(p.x, 16) < 1 || std::fmod(p.y, 16) < 1;
          return grid ? Rgb{0.25f, 0.25f, 0.25f} : Rgb{0.06f, 0.06f, 0.06f};
        },
        false);
    add_light(cv, [](Vec2 p) {
      float k = 0;
      for (int i = 0; i < 6; ++i) {
        const Vec2 a{20.0f + i * 35, 170.0f - i * 24}, b{55.0f + i * 35, 146.0f - i * 24};
        k += std::exp(-sd_segment(p, a, b) / 1.2f);
      }
      return WHITE * (k * 0.7f);
    });
    fill(
        cv,
        [](Vec2 p) {
          return std::fabs(sd_circle(p, {226, 40}, 14)) - 2;
        },
        [](const Frag&) { return Paint{WHITE}; });
    fill(
        cv,
        [](Vec2 p) {
          return std::min(sd_capsule(p, {214, 40}, {238, 40}, 1), sd_capsule(p, {226, 28}, {226, 52}, 1));
        },
        [](const Frag&) { return Paint{WHITE}; });
    TextStyle st;
    st.font = Font::Mono;
    st.size = 11;
    draw_text(tmp, {8, 6, 160, 22}, "SECTOR 12 / GATE", st, Align::Left);
    draw_text(tmp, {150, 60, 250, 76}, "TARGET", st);
  } else {
    // The guardian's outline, with its size readings.
    Canvas cv = cell_canvas(tmp, all);
    paint_all(
        cv,
        [](Vec2) {
          return Rgb{0.05f, 0.05f, 0.05f};
        },
        false);
    draw_boss(tmp, all, {128, 62}, 0.36f, 1.0f);
    TextStyle st;
    st.font = Font::Mono;
    st.size = 10;
    draw_text(tmp, {6, 166, 250, 186}, "CLASS: GUARDIAN   ARMS: 2", st, Align::Left);
    draw_text(tmp, {6, 4, 120, 18}, "SCAN 02", st, Align::Left);
  }
  phosphor(tmp, all);
  img.copy_from(tmp, all, c.rect.left, c.rect.top);
}

void paint_figure(Image& img, const Cell& c) {
  const int k = c.frame;
  const bool big = k >= 34, tall = k >= 37;
  // The frame's top-left on the ground picture, and the seed's centre inside the frame.
  const float gx = big ? FIGURE_X - 33 : FIGURE_X, gy = tall ? FIGURE_Y - 97 : big ? FIGURE_Y - 33 : FIGURE_Y;
  deck_background(img, c.rect, gx, gy);
  const Vec2 centre{c.rect.left + (FIGURE_X + 64 - gx), c.rect.top + (FIGURE_Y + 64 - gy)};
  const Canvas cv = cell_cv(img, c);
  const Vec2 local = centre - Vec2{static_cast<float>(c.rect.left), static_cast<float>(c.rect.top)};
  // 0..9 an iris opens in the deck; 10..21 the seed rises out of it; 22..28 it pulses (the
  // game loops these faster and faster); 29..33 it flares; 34..39 its light swells and climbs.
  const float open = clamp01(k / 9.0f);
  const float pit_r = 10 + 26 * open;
  fill(
      around(cv, local, 48), [&](Vec2 p) { return sd_circle(p, local, 44); },
      [&](const Frag& f) {
        const float d = length(f.p - local);
        const float ang = std::atan2(f.p.y - local.y, f.p.x - local.x) + open * 1.2f;
        if (d < pit_r) return Paint{hex(0x0A0A12) * (1 - d / pit_r * 0.3f) + BOSS_CORE * (0.15f * (k >= 10))};
        const float blade = std::fmod(ang * 8 / (2 * PI_F) + 16, 1.0f);
        return Paint{mix(hex(0x3A4250), hex(0x6A7282), blade) * (1 - 0.4f * smoothstep(40, 44, d))};
      });
  detail(
      around(cv, local, 46), [&](Vec2 p) { return std::fabs(sd_circle(p, local, 44)) - 1.5f; }, hex(0xC8A030));
  if (k >= 10) {
    const float rise = clamp01((k - 10) / 11.0f);
    const float s = 0.45f + 0.55f * rise;
    draw_boss_collar(placed(img, c.rect, centre + Vec2{0, 10 * s}, 64, 64, s * 0.9f, 0));
    draw_boss_core(placed(img, c.rect, centre, 64, 64, s * 0.8f, 0));
  }
  float light = 0;
  if (k >= 22 && k <= 28) light = 0.35f + 0.35f * std::sin((k - 22) * 2 * PI_F / 7);
  if (k >= 29) light = 0.6f + (k - 29) * 0.12f;
  if (light > 0) {
    const float radius = 30 + (k >= 34 ? (k - 33) * 14.0f : 0);
    add_light(cv, [&](Vec2 p) {
      const float r = length(p - local) / radius;
      Rgb l = BOSS_GLOW * (std::exp(-r * r * 2) * light);
      if (tall) {  // a pillar of light climbing out of the frame's top
        const float w = std::fabs(p.x - local.x) / (14 + (k - 37) * 8);
        l = l + mix(BOSS_GLOW, WHITE, 0.5f) *
                    (std::exp(-w * w * 3) * clamp01((local.y + 20 - p.y) / 60) * (0.6f + 0.2f * (k - 37)));
      }
      return l;
    });
  }
}

}  // namespace nova::assets
