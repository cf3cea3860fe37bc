// The title picture and the sixteen picture pages: the game's craft and places, drawn large.
#include "art.h"
#include "backgrounds.h"
#include "painters.h"
#include "sprites.h"
#include "text.h"

namespace nova::assets {

namespace {

using namespace palette;

// Fill the rectangle with a picture function of the pixel position, marked opaque.
template <class Fn>
void backdrop(Image& img, Rect r, Fn&& fn) {
  // The rectangle must lie inside the image, because set and mark_solid do no bounds check. fn is
  // sampled at pixel centres, so pixel 0 asks for 0.5.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      Rgb c = fn(x + 0.5f, y + 0.5f);
      // The floor keeps a backdrop from reading as transparent black: 0.04 quantises to 10, and 10
      // >> 3 is still 1 in RGB565. The solid mark then stays set, so to_rgb8 also lifts pixels
      // that later drawing darkens.
      img.set(x, y, Rgb{std::max(c.r, 0.04f), std::max(c.g, 0.04f), std::max(c.b, 0.05f)});
      img.mark_solid(x, y);
    }
}

// h is the page height: the colour runs from the top row's shade to a lighter blue at y = h, and
// rows beyond it keep the last colour.
Rgb night_sky(float x, float y, float h) {
  const float t = clamp01(y / h);
  Rgb c = mix(hex(0x02040C), hex(0x0C1A34), t);
  // Nine pixels share one hash value, so a star is a 3 by 3 block.
  const int sx = static_cast<int>(x / 3), sy = static_cast<int>(y / 3);
  const float s = hash01(sx, sy, 31337);
  // Brightness grows with the excess over the threshold and fades out towards y = h. A hash of
  // 0.997 in the top row adds 0.005 * 90 = 0.45 white.
  if (s > 0.992f) c = c + WHITE * ((s - 0.992f) * 90 * (1 - t));
  return c;
}

// The ground seen from far above: a ground picture scaled, darkened toward the page's edges.
Rgb far_ground(float x, float y, float w0, float zoom, Rect r) {
  // w0 picks the ground picture (480 world rows each), zoom the number of its pixels per page pixel.
  const int k = std::clamp(static_cast<int>(w0 / 480) + 1, 1, 11);
  // A w0 of 2400 gives 2400 / 480 + 1 = picture 6. The clamp holds other values to pictures 1 to
  // 11.
  const Image& g = ground_picture(k);
  // Bilinear samples, wrapping around the picture.
  const float gx = std::fmod(x * zoom + 3200, 320.0f), gy = std::fmod(y * zoom, 480.0f);
  // Adding 3200, ten whole picture widths, keeps gx from going negative for small negative x
  // without shifting the pattern.
  const int x0 = static_cast<int>(gx), y0 = static_cast<int>(gy);
  const float fx = gx - x0, fy = gy - y0;
  // x0 + 1 can reach 320 and y0 + 1 can reach 480. The modulo takes them back to 0, so the blend
  // runs across the seam of the repeated picture.
  auto px = [&](int xx, int yy) { return g.get(xx % 320, yy % 480); };
  const Rgb c = mix(mix(px(x0, y0), px(x0 + 1, y0), fx), mix(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx), fy);
  const float u = (x - r.left) / r.width() - 0.5f, v = (y - r.top) / r.height() - 0.5f;
  // The page centre gets 0.75 of the ground's light and the corners, where u * u + v * v is 0.5,
  // get 0.3. Several callers multiply the result by more than 1 to make up for this.
  return c * (0.75f - 0.9f * (u * u + v * v));
}

// A soft cloud of its own shape (seed), drawn additively over the page.
void cloud(Image& img, Rect page, Vec2 c, float rx, float ry, std::uint32_t seed, Rgb tint) {
  const Canvas cv{&img,
                  intersect(page, {static_cast<int>(c.x - rx), static_cast<int>(c.y - ry), static_cast<int>(c.x + rx),
                                   static_cast<int>(c.y + ry)}),
                  0, 0, 1};
  add_light(cv, [&](Vec2 p) {
    const float x = (p.x - c.x) / rx, y = (p.y - c.y) / ry;
    const float n = fbm(p.x / 38, p.y / 30, seed, 5);
    const float k = clamp01((1 - std::sqrt(x * x + y * y)) * 1.6f + (n - 0.55f) * 1.4f);
    return tint * (k * k * (0.5f + 0.5f * n));
  });
}

// The sky at dusk or dawn: warm at the horizon row, night above.
Rgb twilight(float x, float y, float horizon, Rgb warm) {
  // t is 0 at the horizon row and 1 at the top of the page. Rows below the horizon clamp to 0 and
  // take the plain warm colour.
  const float t = clamp01((horizon - y) / horizon);
  Rgb c = mix(warm, hex(0x1A2448), smoothstep(0, 0.55f, t));
  // The two ramps overlap between t 0.5 and 0.55, so the dusk blue has begun to turn to night just
  // before the warm colour is gone.
  c = mix(c, hex(0x040814), smoothstep(0.5f, 1, t));
  const float s = hash01(static_cast<int>(x / 3), static_cast<int>(y / 3), 991);
  // Stars appear in the upper half of the sky, above horizon / 2, and brighten with height.
  if (s > 0.994f && t > 0.5f) c = c + WHITE * ((s - 0.994f) * 80 * t);
  return c;
}

// Deep space: stars of several sizes and a faint band of nebula.
Rgb deep_space(float x, float y, Rgb nebula) {
  // Cubing the noise leaves mostly dark sky with a few bright patches: the nebula's weight is 1.5
  // * n^3, about 0.19 for n = 0.5 and 0.77 for n = 0.8.
  Rgb c = hex(0x02030A) + nebula * (0.5f * std::pow(fbm(x / 140, y / 90, 333, 5), 3.0f) * 3);
  const float s = hash01(static_cast<int>(x / 2), static_cast<int>(y / 2), 5151);
  // Stars are 2 by 2 blocks that differ in brightness, not in size.
  if (s > 0.996f) c = c + WHITE * ((s - 0.996f) * 220);
  return c;
}

// Darkens the bottom 58 rows of the page and writes the title and one line there. Call it after
// the scene is drawn: it blends over what is already in the image, and later drawing would cover
// the text. number counts from 0.
void caption_bar(Image& img, Rect page, int number, const char* title, const char* line) {
  const Rect bar{page.left, page.bottom - 58, page.right, page.bottom};
  // The dark tint covers 0.55 at the bar's top row and nearly 0.85 at its last, so the scene still
  // shows faintly through.
  for (int y = bar.top; y < bar.bottom; ++y)
    for (int x = bar.left; x < bar.right; ++x) img.blend(x, y, hex(0x02040A), 0.55f + 0.3f * (y - bar.top) / 58.0f);
  TextStyle st;
  st.font = Font::Bold;
  st.size = 22;
  st.top = hex(0xFFFFFF);
  st.bottom = hex(0x80B8FF);
  st.outline_px = 1.5f;
  st.outline = hex(0x02040A);
  // The printed number is one higher and padded to two digits: 8 becomes No.09 and 9 becomes
  // No.10.
  const std::string head = "No." + std::string(number < 9 ? "0" : "") + std::to_string(number + 1) + "  " + title;
  draw_text(img, {bar.left + 24, bar.top + 4, bar.right - 24, bar.top + 32}, head, st, Align::Left);
  TextStyle sub = st;
  sub.font = Font::Regular;
  sub.size = 13;
  sub.top = sub.bottom = hex(0xC8D8F0);
  sub.outline_px = 0;
  draw_text(img, {bar.left + 26, bar.top + 32, bar.right - 24, bar.bottom - 4}, line, sub, Align::Left);
}

void ship_with_hand(Image& img, Rect clip, Vec2 ship, float s, Vec2 hand, float hs) {
  const Vec2 dir = hand - ship;
  for (int i = 1; i <= 9; ++i) {
    const Vec2 p = ship + dir * (i / 10.0f);
    const Canvas cv = placed(img, clip, p, 16, 16, s * 0.42f, 0);
    metal_part(
        cv,
        [](Vec2 q) {
          return std::fabs(sd_ellipse(q, {8, 8}, 5.2f, 6.2f)) - 1.7f;
        },
        Metal{hex(0xD0D8E4), 1.4f, 0.9f, 0.7f, 0.7f});
  }
  const float a = std::atan2(dir.x, -dir.y);
  glow(placed(img, clip, hand, 32, 32, hs, a), {16, 16}, 26, HAND_GLOW * 0.5f, 2);
  draw_hand(placed(img, clip, hand, 32, 32, hs, a));
  const Canvas sc = placed(img, clip, ship, 32, 32, s, 0);
  add_light(placed(img, clip, ship + Vec2{0, 18 * s}, 32, 32, s, 0), [](Vec2 p) {
    const float lat = std::fabs(p.x - 16) / 5, t = (p.y - 8) / 22;
    if (t < 0 || t > 1 || lat > 1) return Rgb{};
    return mix(PLASMA, WHITE, (1 - lat) * (1 - t)) * ((1 - lat * lat) * (1 - t));
  });
  draw_ship(sc, 0, false);
}

void fireworks(Image& img, Rect clip, int count, std::uint64_t seed, float size) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const Vec2 p{rng.uniform(clip.left + 40, clip.right - 40), rng.uniform(clip.top + 40, clip.bottom - 100)};
    draw_fireball(placed(img, clip, p, 32, 32, size * rng.uniform(0.6f, 1.3f), rng.uniform(0, 6)),
                  rng.uniform(0.05f, 0.6f), rng.next());
  }
}

}  // namespace

// Paints the whole image and ignores the cell's rectangle. The positions are fixed and laid out
// for 640 by 480 pixels.
void paint_title_picture(Image& img, const Cell& c) {
  const Rect page = img.bounds();
  backdrop(img, page, [&](float x, float y) {
    const Rgb sky = night_sky(x, y, 480);
    const Rgb g = far_ground(x, y, 2400, 0.8f, page);
    const float t = smoothstep(120, 420, y);
    // Sky turns into ground between rows 120 and 420. The lower left is then dimmed to 0.45 at the
    // bottom, the right half to about 0.83, with the step at column 320.
    return mix(sky, g * 0.9f, t) * (1 - 0.55f * smoothstep(270, 480, y) * (x < 320 ? 1.0f : 0.3f));
  });
  // The logo over the left half, the part the game shows.
  TextStyle logo;
  logo.font = Font::Bold;
  logo.size = 84;
  logo.top = hex(0xFFFFFF);
  logo.bottom = hex(0x5C9CFF);
  logo.outline_px = 2.5f;
  logo.outline = hex(0x061028);
  logo.glow = hex(0x2060FF) * 0.8f;
  logo.glow_px = 7;
  logo.tracking = 4;
  draw_text(img, {10, 40, 310, 140}, "NOVA", logo);
  // The smaller line starts as a copy of the logo's style, so it keeps the font and outline colour
  // unless they are set again here.
  TextStyle sub = logo;
  sub.size = 16;
  sub.outline_px = 1;
  sub.glow_px = 3;
  sub.tracking = 3;
  sub.top = hex(0xFFE8C0);
  sub.bottom = hex(0xFF9840);
  sub.glow = hex(0xFF5010) * 0.5f;
  draw_text(img, {10, 142, 310, 166}, "NIGHT FRONT", sub);
  ship_with_hand(img, page, {118, 236}, 2.2f, {214, 186}, 1.6f);
  // The right half continues the scene for the wider window.
  ship_with_hand(img, page, {470, 300}, 1.6f, {540, 220}, 1.0f);
  (void)c;
}

void paint_gallery_page(Image& img, const Cell& c) {
  const Rect page = c.rect;
  const float w = static_cast<float>(page.width()), h = static_cast<float>(page.height());
  switch (c.variant) {
    case 0:
      backdrop(img, page, [&](float x, float y) {
        return mix(night_sky(x, y, h), far_ground(x, y, 3000, 1.2f, page), smoothstep(200, 480, y));
      });
      ship_with_hand(img, page, {200, 330}, 6, {430, 150}, 4);
      caption_bar(img, page, 0, "THE HAND", "Thrown on its chain, it punches, grabs and brings treasure home.");
      break;
    case 1:
      backdrop(img, page, [&](float x, float y) { return far_ground(x, y, 600, 0.5f, page) * 1.6f; });
      // Clouds of different sizes and shapes drifting past, none the mirror of another.
      cloud(img, page, {120, 120}, 150, 80, 71, hex(0x5A6A88));
      cloud(img, page, {520, 90}, 110, 60, 72, hex(0x4A5A78));
      cloud(img, page, {470, 330}, 190, 70, 73, hex(0x506080));
      cloud(img, page, {80, 380}, 90, 50, 74, hex(0x44546E));
      ship_with_hand(img, page, {300, 300}, 4, {380, 190}, 2.6f);
      caption_bar(img, page, 1, "NIGHT SEA", "The approach: through the clouds, low over the dark water.");
      break;
    case 2:
      backdrop(img, page, [&](float x, float y) { return far_ground(x, y, 3600, 0.7f, page) * 1.3f; });
      for (int i = 0; i < 5; ++i)
        draw_fighter(placed(img, page, {140.0f + i * 90, 150.0f + (i % 2) * 60}, 32, 32, 3, PI_F), 0);
      caption_bar(img, page, 2, "MACHINE CITY", "Roofs, domes and pipes as far as the eye can see.");
      break;
    case 3: {
      backdrop(img, page,
               [&](float x, float y) { return night_sky(x, y, h) + hex(0x201008) * (0.6f * smoothstep(0, 480, y)); });
      draw_hunter(placed(img, page, {170, 200}, 64, 64, 3.2f, 0), 0);
      draw_fighter(placed(img, page, {400, 130}, 32, 32, 4, 0), 0.3f);
      draw_fighter(placed(img, page, {520, 250}, 32, 32, 3.5f, 0), -0.3f);
      draw_pod_ship(placed(img, page, {430, 340}, 128, 80, 1.4f, 0), 2);
      caption_bar(img, page, 3, "HUNTERS", "Warm metal, hot cores: the fortress's guard.");
      break;
    }
    case 4:
      backdrop(img, page, [&](float x, float y) {
        const float r = length(Vec2{(x - 320) / 300, (y - 280) / 300});
        return night_sky(x, y, h) + BOSS_CORE * (0.35f * std::exp(-r * r * 2));
      });
      draw_boss(img, page, {320, 140}, 1.6f, 1.0f);
      draw_ship(placed(img, page, {320, 540}, 32, 32, 2, 0), 0, false);
      caption_bar(img, page, 4, "THE GUARDIAN", "Two arms, one core, and a countdown.");
      break;
    case 5:
      // The hand holds the boss's jewel up in a pool of light; the other treasures spill from it
      // in an arc, large in front and small behind, each with a glow of its own colour.
      backdrop(img, page, [&](float x, float y) {
        const float r = length(Vec2{(x - 320) / 260, (y - 200) / 220});
        return mix(hex(0x04060E), hex(0x241A38), clamp01(1 - r)) + hex(0x302010) * (0.4f * std::exp(-r * r * 4));
      });
      for (int i = 0; i < 14; ++i) {
        const float a = PI_F * (0.1f + 0.8f * i / 13.0f);
        const float depth = 0.5f + 0.5f * std::sin(a);
        const int scale = depth > 0.8f ? 4 : depth > 0.6f ? 3 : 2;
        const Vec2 at{320 - std::cos(a) * 250, 230 + std::sin(a) * 120 - 60};
        glow(cell_canvas(img, page), at, 12.0f * scale, hex(0x403020) * depth, 2);
        put_cell(img, "sprite2d01", "item " + std::to_string(i + 1) + " 0", static_cast<int>(at.x) - 8 * scale,
                 static_cast<int>(at.y) - 8 * scale, scale);
      }
      glow(cell_canvas(img, page), {320, 120}, 110, hex(0x806020), 2);
      draw_hand(placed(img, page, {320, 190}, 32, 32, 3.2f, 0));
      put_cell(img, "sprite2d01", "item 0 0", 320 - 40, 80, 5);
      caption_bar(img, page, 5, "TREASURES", "Bring them home for points, or eat them for life.");
      break;
    default: {
      const int v = c.variant;
      // Each page its own place and light.
      backdrop(img, page, [&](float x, float y) {
        switch (v) {
          case 6:
            return twilight(x, y, 330, hex(0x8A4A30));  // dusk over the clouds
          case 8:
            return deep_space(x, y, hex(0x20306A));  // above the fortress
          case 10:
            return hex(0x020308);  // the dark of the chasm
          case 11:
            return deep_space(x, y, hex(0x501848)) +
                   BOSS_CORE * (0.25f * std::exp(-length(Vec2{(x - 320) / 220, (y - 200) / 220}) * 2));
          case 12:
            return sea_at(x * 1.3f, 480 - y) * 1.4f;  // the open sea from above
          case 13:
            return y < 300 ? twilight(x, y, 300, hex(0xD88050))
                           : mix(hex(0x3A3050), sea_at(x, 480 - y), 0.6f) * (1.2f - 0.3f * (y - 300) / 180);
          case 14:
            return ground_picture(12).get(static_cast<int>(x / 2 + 28) % 320, static_cast<int>(y / 2 + 60) % 480) *
                   1.2f;
          case 15:
            return deep_space(x, y, hex(0x183060));
          default:
            return mix(night_sky(x, y, h), far_ground(x, y, 2000.0f + (v % 6) * 480, 0.9f, page),
                       smoothstep(100, 480, y));
        }
      });
      static const char* const titles[10] = {"AIRSHIP", "FIREWORKS", "MOTHERSHIP",  "CHAIN",      "THE CHASM",
                                             "CORE",    "ARMADA",    "DAWN PATROL", "GUARD DUTY", "NOVA"};
      static const char* const lines[10] = {
          "Slow, heavy and full of surprises.",       "Every kill, a bloom of fire.",
          "Home, waiting above the fortress.",        "Two or more in one throw pay a bonus.",
          "Something vast sleeps below the city.",    "The heart of the guardian.",
          "The battleship and its gunships.",         "Out over the sea at first light.",
          "Hunters circling over the fortress deck.", "Thank you for playing."};
      switch (v) {
        case 6:
          draw_pod_ship(placed(img, page, {320, 220}, 128, 80, 3.6f, 0), 1);
          break;
        case 7:
          fireworks(img, page, 14, 77, 4);
          break;
        case 8:
          paint_mothership(img, {"demotex01", {192, 40, 448, 296}, "", "", DrawKind::Keyed, false, 0, 0, 1, nullptr});
          break;
        case 9:
          ship_with_hand(img, page, {200, 360}, 3, {440, 160}, 2.4f);
          fireworks(img, {360, 60, 600, 300}, 3, 5, 3);
          break;
        case 10: {
          // The engine far below, seen down the chasm: it fades into the dark on every side, and
          // the chasm's ragged walls frame it above and below.
          Image tmp(256, 128);
          paint_far_object(tmp, {"bgtex1", {0, 0, 256, 128}, "", "", DrawKind::Keyed, false, 0, 0, 1, nullptr});
          for (int y = 0; y < 420; ++y)
            for (int x = 0; x < 640; ++x) {
              const float u = x / 640.0f * 256, w = y / 420.0f * 128;
              const int x0 = std::min(static_cast<int>(u), 254), y0 = std::min(static_cast<int>(w), 126);
              const float fx = u - x0, fy = w - y0;
              const Rgb q = mix(mix(tmp.get(x0, y0), tmp.get(x0 + 1, y0), fx),
                                mix(tmp.get(x0, y0 + 1), tmp.get(x0 + 1, y0 + 1), fx), fy);
              const float wall_top = 40 + 18 * fbm(x / 40.0f, 0.5f, 95, 4),
                          wall_bottom = 380 - 18 * fbm(x / 40.0f, 1.5f, 96, 4);
              Rgb c = q;
              if (y < wall_top)
                c = hex(0x1C222C) * (0.6f + 0.4f * y / wall_top);
              else if (y > wall_bottom)
                c = hex(0x161A22) * (0.7f + 0.3f * value_noise(x / 6.0f, y / 6.0f, 97));
              img.set(x, y, Rgb{std::max(c.r, 0.04f), std::max(c.g, 0.04f), std::max(c.b, 0.05f)});
            }
          break;
        }
        case 11:
          draw_boss_core(placed(img, page, {320, 200}, 64, 64, 5, 0));
          break;
        case 12:
          // The battleship: its two hulls under the deck, with gunships flying escort.
          put_cell(img, "sprite05", "battleship hull left", 120, 70, 3);
          put_cell(img, "sprite05", "battleship hull right", 328, 70, 3);
          put_cell(img, "sprite02", "battleship deck", 176, 100, 3);
          put_cell(img, "sprite02", "gunship", 40, 60, 2);
          put_cell(img, "sprite02", "gunship", 480, 90, 2);
          put_cell(img, "sprite02", "gunship", 500, 300, 2);
          break;
        case 13:
          cloud(img, page, {150, 120}, 130, 30, 81, hex(0x6A4038));
          cloud(img, page, {500, 170}, 150, 26, 82, hex(0x5A3848));
          draw_ship(placed(img, page, {360, 250}, 32, 32, 6, 0.2f), 0.3f, false);
          break;
        case 14:
          for (int i = 0; i < 4; ++i)
            draw_hunter(placed(img, page, {130.0f + i * 125, 220}, 64, 64, 1.6f, i * 0.8f), i * 0.8f);
          break;
        default: {
          TextStyle logo;
          logo.size = 150;
          logo.top = hex(0xFFFFFF);
          logo.bottom = hex(0x5C9CFF);
          logo.outline_px = 3;
          logo.outline = hex(0x061028);
          logo.glow = hex(0x2060FF) * 0.8f;
          logo.glow_px = 10;
          logo.tracking = 8;
          draw_text(img, {40, 60, 600, 320}, "NOVA", logo);
          break;
        }
      }
      caption_bar(img, page, v, titles[v - 6], lines[v - 6]);
      break;
    }
  }
  (void)w;
}

}  // namespace nova::assets
