// Text and panels: digits, labels, banners, the monitor's typed lines, menu items and captions.
#include "art.h"
#include "painters.h"
#include "text.h"

namespace nova::assets {

namespace {

using namespace palette;

Rect inset(Rect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }

TextStyle style(Font font, float size, Rgb top, Rgb bottom, float outline = 0,
                Rgb outline_colour = {0.03f, 0.03f, 0.06f}) {
  TextStyle st;
  st.font = font;
  st.size = size;
  st.top = top;
  st.bottom = bottom;
  st.outline_px = outline;
  st.outline = outline_colour;
  return st;
}

// Light lettering that the game tints with its vertex colour.
const Rgb LIGHT_TOP = hex(0xFFFFFF), LIGHT_BOTTOM = hex(0xB8C8D8);

// A rounded plate with a bevelled rim behind text; rim and face colours.
void plate(Image& img, Rect r, Rgb face, Rgb rim, float radius = 4) {
  const Canvas cv = cell_canvas(img, r);
  const Vec2 half{r.width() / 2.0f, r.height() / 2.0f};
  fill(
      cv,
      [&](Vec2 p) {
        return sd_box(p, half, {half.x - 0.5f, half.y - 0.5f}, radius);
      },
      [&](const Frag& f) {
        const float t = 1 - smoothstep(0, 1.6f, -f.d);
        const float shade = 1 - 0.35f * f.p.y / r.height();
        return Paint{mix(face * shade, rim, t)};
      });
}

// Added light around a rounded box outline.
void glow_frame(Image& img, Rect r, Rgb colour, float radius) {
  const Canvas cv = cell_canvas(img, r);
  const Vec2 half{r.width() / 2.0f, r.height() / 2.0f};
  add_light(cv, [&](Vec2 p) {
    const float d = sd_box(p, half, {half.x - 2.5f, half.y - 2.5f}, radius);
    return colour * (std::exp(-std::fabs(d) / 0.9f) + (d < 0 ? 0.12f : 0.0f));
  });
}

}  // namespace

void paint_hud_digit(Image& img, const Cell& c) {
  // Ten pixels wide on an eight-pixel pitch: the ink keeps to the middle eight columns. Deep gold
  // inside a solid dark outline, so the score reads on the dark city and on the game-over
  // white-out alike.
  draw_text(img, inset(c.rect, 1, 0), std::to_string(c.frame),
            style(Font::Condensed, 15, hex(0xFFD860), hex(0xD06A08), 1.4f, hex(0x140800)));
}

void paint_panel_label(Image& img, const Cell& c) {
  static const char* const labels[3] = {"HIGH", "SCORE", "pt"};
  TextStyle st = style(Font::Condensed, 11, hex(0x9AD8FF), hex(0x2C70E0), 1.4f, hex(0x02081A));
  draw_text(img, c.rect, labels[c.variant], st);
}

void paint_chain_digit(Image& img, const Cell& c) {
  TextStyle st = style(Font::Bold, 28, hex(0xFFFFE0), hex(0xFF8020));
  st.glow = hex(0xFF5010) * 0.7f;
  st.glow_px = 2.5f;
  draw_text(img, c.rect, std::to_string(c.frame), st);
}

void paint_chain_label(Image& img, const Cell& c) {
  TextStyle st = style(Font::Bold, 12, hex(0xFFFFE0), hex(0xFF9030));
  st.glow = hex(0xFF5010) * 0.5f;
  st.glow_px = 1.5f;
  draw_text(img, c.rect, "CHAIN", st);
}

void paint_cargo_label(Image& img, const Cell& c) {
  TextStyle st = style(Font::Condensed, 10, hex(0xFFE0E0), hex(0xFF6050));
  st.glow = hex(0xFF3020) * 0.5f;
  st.glow_px = 1.5f;
  draw_text(img, c.rect, "X: EAT", st);
}

void paint_demo_label(Image& img, const Cell& c) {
  TextStyle st = style(Font::Bold, 24, hex(0xFFFFFF), hex(0x70C8FF));
  st.glow = hex(0x2060FF) * 0.6f;
  st.glow_px = 3;
  st.tracking = 2;
  draw_text(img, c.rect, c.variant == 0 ? "REPLAY" : "DEMO PLAY", st);
}

void paint_input_icon(Image& img, const Cell& c) {
  const Canvas cv = cell_cv(img, c);
  const Rgb col = hex(0x80C8FF);
  if (c.variant == 0) {  // a keyboard: rows of keys
    add_light(cv, [&](Vec2 p) {
      float k = std::exp(-std::fabs(sd_box(p, {32, 16}, {27, 11}, 3)) / 0.8f);
      for (int row = 0; row < 3; ++row)
        for (int col_i = 0; col_i < 8; ++col_i) {
          const Vec2 key{11.5f + col_i * 6 + (row == 1 ? 2 : 0), 10.0f + row * 6};
          if (row == 2 && (col_i < 2 || col_i > 5)) continue;
          k += 0.7f * clamp01(1 - sd_box(p, key, {2, 2}, 0.8f));
        }
      return col * k;
    });
  } else {  // a joystick: base, stick and ball
    add_light(cv, [&](Vec2 p) {
      float k = std::exp(-std::fabs(sd_box(p, {32, 25}, {16, 4}, 2)) / 0.8f);
      k += clamp01(1 - sd_capsule(p, {32, 22}, {35, 9}, 1.4f));
      k += clamp01(1 - sd_circle(p, {35, 8}, 4)) * 0.9f;
      k += clamp01(1 - sd_circle(p, {20, 24}, 1.8f)) * 0.8f + clamp01(1 - sd_circle(p, {44, 24}, 1.8f)) * 0.8f;
      return col * k;
    });
  }
}

void paint_corner_plate(Image& img, const Cell& c) {
  plate(img, c.rect, hex(0x1A2238), hex(0x7090C0), 5);
  TextStyle st = style(Font::Bold, 17, hex(0xE8F4FF), hex(0x5C9CFF), 1);
  st.tracking = 1.5f;
  draw_text(img, inset(c.rect, 3, 3), "NOVA", st);
}

void paint_timer_digit(Image& img, const Cell& c) {
  TextStyle st = style(Font::Mono, 14, LIGHT_TOP, LIGHT_BOTTOM);
  st.glow = hex(0x808080) * 0.5f;
  st.glow_px = 1;
  draw_text(img, c.rect, std::to_string(c.frame), st);
}

void paint_timer_label(Image& img, const Cell& c) {
  glow_frame(img, c.rect, hex(0x40A0FF) * 0.8f, 5);
  TextStyle st = style(Font::Bold, 15, hex(0xFFFFFF), hex(0xA0D8FF));
  st.glow = hex(0x3080FF) * 0.5f;
  st.glow_px = 2;
  draw_text(img, inset(c.rect, 4, 4), "TIME", st);
}

void paint_life_plate(Image& img, const Cell& c) {
  // The gauge: a frame around three icon slots with the word LIFE on its left. It is added onto
  // the city, so it can only brighten: a strong frame, a lit band and bright lettering.
  const Canvas cv = cell_cv(img, c);
  const Vec2 half{c.rect.width() / 2.0f, c.rect.height() / 2.0f};
  add_light(cv, [&](Vec2 p) {
    const float d = sd_box(p, half, {half.x - 2.5f, half.y - 2.5f}, 6);
    float k = std::exp(-std::fabs(d) / 1.2f) * 1.1f + (d < 0 ? 0.22f : 0.0f);
    for (int i = 0; i < 3; ++i) k += std::exp(-std::fabs(sd_circle(p, {46.0f + 19 * i, 22}, 7)) / 0.9f) * 0.8f;
    return hex(0xFF7A58) * k;
  });
  TextStyle st = style(Font::Bold, 11, hex(0xFFFFFF), hex(0xFFB090));
  st.glow = hex(0xFF5030) * 0.6f;
  st.glow_px = 1.5f;
  draw_text(img, {c.rect.left + 4, c.rect.top + 3, c.rect.left + 34, c.rect.top + 17}, "LIFE", st);
}

void paint_life_icon(Image& img, const Cell& c) {
  // A glowing red heart crystal; the game pulses its brightness.
  const Canvas cv = cell_cv(img, c);
  auto heart = [](Vec2 p) {
    const Vec2 q{std::fabs(p.x - 16), p.y - 17};
    return std::min(sd_circle(q, {4.5f, -3}, 5.2f), sd_polygon(q, {{0, 11}, {9.4f, -1}, {0, -3}, {-1, 0}}));
  };
  add_light(cv, [&](Vec2 p) {
    const float d = heart(p);
    const float body = clamp01(0.5f - d);
    const float halo = std::exp(-std::max(d, 0.0f) / 2.2f) * 0.5f;
    const float shine = std::exp(-length(p - Vec2{12, 12}) / 2.0f);
    return hex(0xFF3830) * (body * 0.9f + halo) + WHITE * (shine * body * 0.8f);
  });
}

void paint_title_plate(Image& img, const Cell& c) {
  plate(img, c.rect, hex(0x101830), hex(0x80A8E0), 5);
  TextStyle st = style(Font::Bold, 15, hex(0xFFFFFF), hex(0x80B8FF), 1);
  st.tracking = 1;
  draw_text(img, {c.rect.left + 4, c.rect.top + 2, c.rect.right - 4, c.rect.top + 21}, "STAGE 1", st);
  TextStyle sub = style(Font::Condensed, 8, hex(0xFFD8A0), hex(0xFFA040));
  draw_text(img, {c.rect.left + 4, c.rect.top + 19, c.rect.right - 4, c.rect.bottom - 2}, "NIGHT FRONT", sub);
}

void paint_game_over(Image& img, const Cell& c) {
  const bool rescued = c.variant == 1;
  TextStyle st = style(Font::Bold, 26, rescued ? hex(0xFFFFF0) : hex(0xFFF0E0), rescued ? hex(0xFFC030) : hex(0xFF3018),
                       2, rescued ? hex(0x3A2004) : hex(0x2A0604));
  st.tracking = 1;
  draw_text(img, inset(c.rect, 2, 4), rescued ? "MISSION\nCOMPLETE" : "GAME\nOVER", st);
}

// The prompt pulses over the whited-out playfield, blended at half to full strength, so it sits
// on a plate dark enough to stay dark when half of the white shows through it, under near-white
// letters.
void paint_continue_prompt(Image& img, const Cell& c) {
  // Drawn one to one, 64 x 32: two short lines with capitals at least ten pixels tall.
  plate(img, c.rect, hex(0x060A14), hex(0x7090C0), 4);
  TextStyle st = style(Font::Condensed, 14, hex(0xFFFFFF), hex(0xE4F2FF), 1);
  draw_text(img, inset(c.rect, 1, 1), "C TITLE\nS SAVE", st);
}

void paint_monitor_line(Image& img, const Cell& c) {
  // Green terminal text, left aligned: the game reveals it from the left.
  static const char* const lines[6] = {
      "INCOMING SIGNAL",         "FORTRESS GATE AHEAD", "WARNING", "A GIANT ARMED GUARDIAN AWAKES",
      "RESCUE THE CAPTIVE CORE", "GOOD LUCK, PILOT"};
  TextStyle st = style(Font::Mono, 10, hex(0xC0FFD8), hex(0x30FF80));
  st.glow = hex(0x00FF80) * 0.35f;
  st.glow_px = 1.5f;
  const Rect box{c.rect.left + 1, c.rect.top + 1, c.rect.right - 1, c.rect.bottom - 1};
  draw_text(img, box, lines[c.variant], st, Align::Left);
}

void paint_menu_item(Image& img, const Cell& c) {
  // The game tells the selected item only by its pulsing alpha; a saturated, bright button face
  // makes that pulse a strong swell of colour, where thin pale letters barely changed.
  const Rect r = inset(c.rect, 1, 3);
  const Canvas cv = cell_canvas(img, r);
  const Vec2 half{r.width() / 2.0f, r.height() / 2.0f};
  const Rgb face = c.variant == 0 ? hex(0xFF9A20) : hex(0x30A0FF);
  fill(
      cv,
      [&](Vec2 p) {
        return sd_box(p, half, {half.x - 0.5f, half.y - 0.5f}, half.y - 1);
      },
      [&](const Frag& f) {
        const float rim = 1 - smoothstep(0, 1.6f, -f.d);
        const float shade = 1.15f - 0.7f * f.p.y / r.height();
        return Paint{mix(face * shade, mix(face, WHITE, 0.6f), rim)};
      });
  TextStyle st = style(Font::Bold, 14, hex(0xFFFFFF), hex(0xF0F4FF), 1.5f, hex(0x101828));
  draw_text(img, inset(r, 3, 2), c.variant == 0 ? "START" : "PICTURES", st);
}

void paint_title_label(Image& img, const Cell& c) {
  TextStyle st = style(Font::Condensed, 10, hex(0xE8F0FF), hex(0x90A8D0), 1);
  draw_text(img, inset(c.rect, 1, 1), "C SHOT   X HAND\nZ BOMB   S DOWN", st);
}

void paint_caption(Image& img, const Cell& c) {
  // The game stretches captions to about twice their width, so the letters are drawn half as wide.
  static const char* const captions[13] = {"THROW THE HAND\nRELEASE X",        "HOLD X AND STEER\nTO AIM",
                                           "CHAIN YOUR KILLS\nFOR A BONUS",    "GRAB AN ITEM\nBRING IT HOME",
                                           "X OR S WHILE AWAY\nEATS FOR LIFE", "Z DROPS A BOMB\nIT COSTS LIFE",
                                           "S AIMS THE HAND\nSTRAIGHT DOWN",   "EVERY DELIVERY\nSLOWS YOU DOWN",
                                           "RARE JEWELS OPEN\nTHE PICTURES",   "BEAT THE GUARDIAN\nBEFORE TIME IS UP",
                                           "THEN RESCUE\nITS CAPTIVE CORE",    "F11 AND F12\nCHANGE THE SPEED",
                                           "F1 SWITCHES\nWINDOW AND SCREEN"};
  TextStyle st = style(Font::Bold, 12, hex(0xFFFFFF), hex(0xFFC860), 1, hex(0x101018));
  st.x_scale = 0.5f;
  draw_text(img, inset(c.rect, 1, 1), captions[c.variant], st);
}

}  // namespace nova::assets
