// play_preboss_cutscene: the scripted scene from StageClock 36000 to 41150 (the monitor with its
// pictures and text, the rising large ship, the figure's animation, sparks, the light beam, the
// large picture and the white-out) and the skip with the hand button.
#include "game/preboss/preboss_cutscene.h"
#include "core/pools.h"
#include "core/record_list.h"
#include "core/stage_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/modes.h"
#include "core/random.h"
#include "core/state_dump.h"
#include "core/trig.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "game/preboss/preboss_ops.h"
#include "game/scenery/scenery.h"
#include "input/controls.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"
#include "render/gfx.h"

namespace nova {

PrebossCutsceneState PrebossCutscene;
std::array<int, TEXT_LINE_COUNT> TextLineShown;
std::array<float, TEXT_LINE_COUNT> TextLineFill;
std::array<CutsceneSparkRecord, CUTSCENE_SPARK_SLOTS> CutsceneSpark;
std::array<CutsceneDrifterRecord, CUTSCENE_DRIFTER_SLOTS> CutsceneDrifter;

void spawn_cutscene_spark(float x, float y) {
  for (CutsceneSparkRecord& s : free_slots(CutsceneSpark)) {
    s = {1, 0.0f, x, y};
    return;
  }
}

void spawn_cutscene_drifter(float x, float y) {
  for (CutsceneDrifterRecord& d : free_slots(CutsceneDrifter)) {
    d.on = 1;
    d.x = x;
    d.y = y;
    d.vx = static_cast<float>(rand_float(-0.6f, 0.6f));
    d.vy = static_cast<float>(rand_float(-0.6f, 0.6f));
    d.age = 0;
    return;
  }
}

namespace {

constexpr double SCENE_FIRST = PREBOSS_SCENE_FIRST;
constexpr double SCENE_LAST = LAST_STAGE_CLOCK;
constexpr double SKIP_AFTER = 36750;
constexpr double SKIPPED_TO = BOSS_SWITCH_CLOCK;  // the boss phase begins in the same frame
constexpr int ANIM_PICTURE = 14;                  // "graph\anim.gfx"
constexpr int MONITOR_PICTURE = 5;                // "graph\demo01.gfx" from 36250 on
constexpr double MONITOR_LOAD_AT = MONITOR_PICTURE_CLOCK;
constexpr double FIGURE_PLACED_AT = 36501;
constexpr int MONITOR_X = 30, MONITOR_Y = 25;
constexpr std::uint32_t SCAN_GREEN = 0x0000FF80u;  // red 0, green 255, blue 128

std::uint32_t with_alpha(int a, std::uint32_t rgb) { return static_cast<std::uint32_t>(a & 0xFF) << 24 | rgb; }

int clamp_byte(int c) { return std::clamp(c, 0, 255); }

// --- The figure ------------------------------------------------------------------------------

// Frames 0..33 are 128 x 128 cells; 34..39 are larger and drawn further up and left.
Rect figure_cell(int k, int& dx, int& dy) {
  dx = dy = 0;
  if (k < 34) return {128 * (k % 2), 128 * (k / 2), 128 * (k % 2) + 128, 128 * (k / 2) + 128};
  dx = -33;
  if (k < 37) {
    dy = -33;
    return {0, 2304 + 256 * (k - 34), 191, 2495 + 256 * (k - 34)};
  }
  dy = -97;
  return {0, 3072 + 256 * (k - 37), 191, 3327 + 256 * (k - 37)};
}

// The loop 22..28 stepped on the frames where `step` holds.
void loop_figure(int& frame, bool step) {
  if (step && frame < 29) frame += 1;
  if (frame > 28) frame = 22;
}

void animate_figure(double t) {
  PrebossCutsceneState& s = PrebossCutscene;
  const FrameCounterSet& c = FrameCounters;
  if (t > 39000 && t <= 39350) {
    if (t == 39001) s.figure_y = 222;
    if (c.cycle16 == 0 && s.figure_frame < 22) s.figure_frame += 1;
  } else if (t >= 39350 && t < 39750) {
    loop_figure(s.figure_frame, c.cycle16 == 0);
  } else if (t >= 39750 && t < 40000) {
    loop_figure(s.figure_frame, c.cycle11 == 0);
  } else if (t >= 40000 && t < 40125) {
    loop_figure(s.figure_frame, c.cycle6 == 0);
  } else if (t >= 40125 && t < 40400) {
    if (c.cycle16 == 0 && s.figure_frame < 39) s.figure_frame += 1;
  }
}

void run_figure(double t) {
  PrebossCutsceneState& s = PrebossCutscene;
  if (!(t > FIGURE_PLACED_AT && t < 40400)) return;
  if (Scroll.page <= LAST_SCROLLED_PAGE && Scroll.scrolled) {  // it sinks with the scenery
    s.figure_y += 1;
    Scroll.scrolled = 0;
  }
  if (s.figure_y >= 220) {
    int dx = 0, dy = 0;
    const Rect cell = figure_cell(std::clamp(s.figure_frame, 0, 39), dx, dy);
    blt_fast(back_buffer(), static_cast<int>(s.figure_x + dx), static_cast<int>(s.figure_y + dy),
             picture_surface(ANIM_PICTURE), cell, false);
  }
  animate_figure(t);
}

// --- Motes, the large picture, sparks and the beam --------------------------------------------

void run_drifters() {
  select_texture(TEX_DEMOTEX01);
  set_render_preset(PRESET_ADD_LINEAR);
  for (CutsceneDrifterRecord& d : CutsceneDrifter) {
    if (!d.on) continue;
    d.x += d.vx;
    d.y += d.vy;
    d.age += 1;
    if (d.age > 127) {
      d.on = 0;
      continue;
    }
    put_quad(d.x - 4, d.y - 4, d.x + 4, d.y + 4, grey4(d.age), 0.504f, 0.379f, 0.621f, 0.496f);
    draw_quad();
  }
}

void run_large_picture(double t) {
  PrebossCutsceneState& s = PrebossCutscene;
  if (t == 40300) {
    s.picture_x = 95;
    s.picture_y = s.figure_y - 95;
  }
  if (!(t > 40300 && t < SCENE_LAST)) return;
  if (t > 40425 && t < 40650) {
    s.picture_y += 0.02;
  } else if (t >= 40800 && t < 41000) {
    s.picture_y -= 0.04;
  } else if (t >= 41000 && t < 41075) {
    s.picture_y -= 0.4;
  } else if (t >= 41075) {
    s.picture_y -= 0.6;
  }
  select_texture(TEX_BOSSJ);
  set_render_preset(PRESET_ALPHA);
  const int alpha = clamp_byte(static_cast<int>((t - 40301) * 1.5));
  put_quad(s.picture_x, s.picture_y, s.picture_x + 192, s.picture_y + 256, white_alpha(alpha), 0, 0, 0.75f, 1);
  draw_quad();
}

void run_beam(double t) {
  const PrebossCutsceneState& s = PrebossCutscene;
  if (t == 39000 || t == 39050 || t == 39100 || t == 39150 || t == 39200) {
    spawn_cutscene_spark(s.figure_x + 64, s.figure_y + 64);
  } else if (t > 40225 && t < 40500) {
    select_texture(TEX_DEMOTEX01);
    set_render_preset(PRESET_ADD_LINEAR);
    const double r = (t - 40225) * 3.6;
    const int c = clamp_byte(static_cast<int>(40400 - t));
    put_quad(static_cast<float>(190 - r), -80, static_cast<float>(190 + r), 560, grey4(c), 0.629f, 0.254f, 0.746f,
             0.371f);
    draw_quad();
  }
}

void run_sparks() {
  select_texture(TEX_DEMOTEX01);
  set_render_preset(PRESET_ADD_LINEAR);
  for (CutsceneSparkRecord& p : CutsceneSpark) {
    if (!p.on) continue;
    p.size += 0.8;
    if (p.size > 128) {
      p.on = 0;
      continue;
    }
    const auto corner = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    put_quad(corner(p.x - p.size), corner(p.y - p.size), corner(p.x + p.size), corner(p.y + p.size),
             grey4(static_cast<int>(255 - 2 * p.size)), 0.504f, 0.254f, 0.621f, 0.371f);
    draw_quad();
  }
}

// --- The monitor -----------------------------------------------------------------------------

void run_monitor_pictures(double t) {
  PrebossCutsceneState& s = PrebossCutscene;
  if (t == 37625 || t == 37900) s.scan_line = rand_int(0, 50);
  const bool first = t >= 37625 && t < 37875;
  const bool second = t >= 37900 && t < 40000;
  s.monitor_on = first || second ? 1 : 0;
  if (!s.monitor_on) return;
  const Rect shown = first ? Rect{0, 0, 255, 190} : Rect{0, 190, 255, 380};
  blt_fast(back_buffer(), MONITOR_X, MONITOR_Y, picture_surface(MONITOR_PICTURE), shown, false);
}

// Flickers now and then, then often, then stays on for 25 frames as the pictures go.
void decide_monitor_flash(double t) {
  PrebossCutsceneState& s = PrebossCutscene;
  s.monitor_flash = t >= 40000 && t < 40025 ? 1 : 0;
  if (t > 39000 && t < 39500) s.monitor_flash = rand_int(0, 20) == 0 ? 1 : 0;
  if (t > 39500 && t < 40000) s.monitor_flash = rand_int(0, 3) == 0 ? 1 : 0;
}

// The separate small vertex array of the scene's line strips.
QuadVertex LineStrip[5];

void set_strip_vertex(int k, float x, float y, std::uint32_t colour) {
  LineStrip[k].sx = x;
  LineStrip[k].sy = y;
  LineStrip[k].color = colour;
}

void draw_line(float x0, float y0, float x1, float y1, std::uint32_t colour) {
  set_strip_vertex(0, x0, y0, colour);
  set_strip_vertex(1, x1, y1, colour);
  draw_line_strip(LineStrip, 2);
}

void draw_outline(float left, float top, float right, float bottom, std::uint32_t colour) {
  set_strip_vertex(0, left, top, colour);
  set_strip_vertex(1, right, top, colour);
  set_strip_vertex(2, right, bottom, colour);
  set_strip_vertex(3, left, bottom, colour);
  set_strip_vertex(4, left, top, colour);
  draw_line_strip(LineStrip, 5);
}

// Ten nested rectangles sweep out from the centre as outlines; the last frames fill the two
// outermost.
void run_scan_rectangle(double t) {
  PrebossCutsceneState& s = PrebossCutscene;
  if (t == 37500 || t == 37775) {
    s.scan_rect_on = 1;
    s.scan_rect_x = 160;
    s.scan_rect_y = 120;
    s.scan_rect_step = 0;
  }
  if (!s.scan_rect_on) return;
  if (FrameCounters.cycle2 == 0) s.scan_rect_step += 1;
  if (s.scan_rect_step > 62) {
    s.scan_rect_on = 0;
    return;
  }
  const int n = s.scan_rect_step;
  const bool outline = n < 55;
  set_render_preset(outline ? PRESET_WIRE_ADD : PRESET_ADD_FLAT);
  for (int i = 0; i < (outline ? 10 : 2); ++i) {
    const int sx = 2 * n - 2 * i;
    const auto left = static_cast<float>(s.scan_rect_x - sx);
    const auto right = static_cast<float>(s.scan_rect_x + sx);
    const auto top = static_cast<float>(s.scan_rect_y - 0.76 * sx);
    const auto bottom = static_cast<float>(s.scan_rect_y + 0.76 * sx);
    const std::uint32_t colour = with_alpha(255 - 25 * i, SCAN_GREEN);
    if (outline) {
      draw_outline(left, top, right, bottom, colour);
    } else {
      put_quad(left, top, right, bottom, colour, 0, 0, 0, 0);
      draw_quad();
    }
  }
}

void run_scan_lines() {
  PrebossCutsceneState& s = PrebossCutscene;
  if (!s.monitor_on) return;
  set_render_preset(PRESET_WIRE_ADD);
  if (FrameCounters.cycle6 == 0) {
    s.scan_line += 1;
    if (s.scan_line > 190) s.scan_line = 0;
  }
  const auto y = static_cast<float>(s.scan_line + MONITOR_Y);
  const std::uint32_t line = with_alpha(40, SCAN_GREEN);
  if (rand_int(0, 1) == 0) draw_line(30, y, 285, y, line);
  if (rand_int(0, 1) == 0) draw_line(30, y, 285, y, line);
  const auto stray = static_cast<float>(rand_float(25, 215));
  draw_line(30, stray, 285, stray, with_alpha(30, SCAN_GREEN));
}

void draw_monitor_flash() {
  if (!PrebossCutscene.monitor_flash) return;
  set_render_preset(PRESET_ADD_FLAT);
  put_quad(30, 25, 285, 215, 0xFF00FF80u, 0, 0, 0, 0);
  draw_quad();
}

// --- The large ship ---------------------------------------------------------------------------

void run_large_ship(double t) {
  PrebossCutsceneState& s = PrebossCutscene;
  if (t == 37000) {
    s.ship_x = 64;
    s.ship_y = 550;
    s.ship_size = 0;
    s.ship_rise = 3;
  }
  if (!(t > 37000)) return;
  const double w = 1.05 * nova::cos(0.06 * t);  // it floats up and down
  if (FrameCounters.cycle26 == 0) s.ship_rise *= 0.6;
  s.ship_y -= s.ship_rise;
  if (t >= 41000 && s.ship_size > -30) {  // it draws away, shrinking
    s.ship_size -= 0.14;
    s.ship_x += 0.4;
    s.ship_y -= 0.24;
  }
  const float x = s.ship_x, y = s.ship_y, e = s.ship_size;
  select_texture(TEX_DEMOTEX01);
  set_render_preset(PRESET_OPAQUE);
  put_quad(x - e - 64, static_cast<float>(y - e - 64 + w), x + e + 64, static_cast<float>(y + e + 64 + w), WHITE_ARGB,
           0, 0, 0.5f, 0.5f);
  draw_quad();

  set_render_preset(PRESET_ADD_LINEAR);
  const float u = FrameCounters.cycle6 <= 2 ? 0.5f : 0.75f;
  put_quad(x - e - 64, static_cast<float>(y - e - 80 + w), x + e + 64, static_cast<float>(y + e + 48 + w), WHITE_ARGB,
           u + 0.004f, 0.004f, u + 0.25f - 0.004f, 0.25f - 0.004f);
  draw_quad();
  if (rand_int(0, 1) == 0) draw_quad();
}

// --- The text lines ---------------------------------------------------------------------------

struct TextLine {
  double on_at;
  float target;
  float top, bottom;  // y, before the scroll
  float v0, v1;
};
constexpr TextLine kTextLines[TEXT_LINE_COUNT] = {
    {37750, 0.468f, 239, 252, 0.499968f, 0.54684f},  {37900, 0.656f, 255, 267, 0.54684f, 0.597618f},
    {38150, 0.308f, 270, 282, 0.593712f, 0.64449f},  {38400, 0.968f, 284, 297, 0.640584f, 0.687456f},
    {38700, 0.707f, 299, 312, 0.687456f, 0.734328f}, {38900, 0.546f, 314, 327, 0.734328f, 0.7812f},
};
constexpr double TEXT_OFF_AT = 40000;
constexpr double TEXT_X = 30, TEXT_WIDTH = 256.41;

// The part typed out so far, and while typing 15 glitch columns that trail its edge.
void draw_text_line(const TextLine& line, float fill, float scroll) {
  const float top = line.top + scroll, bottom = line.bottom + scroll;
  put_quad(static_cast<float>(TEXT_X), top, static_cast<float>(TEXT_X + TEXT_WIDTH * fill), bottom, WHITE_ARGB, 0,
           line.v0, fill, line.v1);
  draw_quad();
  if (!(fill < line.target)) return;
  for (int j = 0; j < 15; ++j) {
    const double u0 = fill + 0.003906 * j, u1 = fill + 0.003906 * (j + 1);
    put_quad(static_cast<float>(TEXT_X + TEXT_WIDTH * u0), top - j, static_cast<float>(TEXT_X + TEXT_WIDTH * u1),
             bottom + j, WHITE_ARGB, static_cast<float>(u0), line.v0, static_cast<float>(u1), line.v1);
    draw_quad();
  }
}

void run_text_lines(double t) {
  PrebossCutsceneState& s = PrebossCutscene;
  for (int k = 0; k < TEXT_LINE_COUNT; ++k) {
    if (t == kTextLines[k].on_at) TextLineShown[k] = 1;
  }
  if (t == kTextLines[0].on_at) s.text_scroll = 65;
  if (t == TEXT_OFF_AT) TextLineShown.fill(0);
  if (t > kTextLines[0].on_at && t < TEXT_OFF_AT) s.text_scroll -= 0.06;  // it scrolls up
  select_texture(TEX_DEMOTEX01);
  set_render_preset(PRESET_ADD);
  for (int k = 0; k < TEXT_LINE_COUNT; ++k) {
    if (!TextLineShown[k]) continue;
    float& fill = TextLineFill[k];
    if (FrameCounters.cycle2 == 0 && fill < kTextLines[k].target) fill += 0.007812;
    draw_text_line(kTextLines[k], fill, s.text_scroll);
  }
}

void draw_white_out(double t) {
  if (!(t > 41000)) return;
  set_render_preset(PRESET_ADD_FLAT);
  put_quad(0, 0, PLAYFIELD_W, PLAYFIELD_H, grey4(std::min(static_cast<int>(2 * (t - 41000)), 255)), 0, 0, 0, 0);
  draw_quad();
}

}  // namespace

void play_preboss_cutscene() {
  const double t = StageClock;
  if (Player.life < 1 || t < SCENE_FIRST || t > SCENE_LAST) return;
  if (t > SKIP_AFTER && ControlWord.hand) {
    StageClock = SKIPPED_TO;
    return;
  }
  if (t == MONITOR_LOAD_AT) load_gfx_file(picture_surface(MONITOR_PICTURE), "graph\\demo01.gfx");
  if (t == FIGURE_PLACED_AT) {
    PrebossCutscene.figure_x = 123;
    PrebossCutscene.figure_y = -351;
  }
  run_figure(t);
  if (t > 39750 && t < 40125 && rand_int(0, 25) == 0) {
    spawn_cutscene_drifter(190, PrebossCutscene.figure_y + 48);
  }
  run_drifters();
  run_large_picture(t);
  run_beam(t);
  run_sparks();
  run_monitor_pictures(t);
  decide_monitor_flash(t);
  run_scan_rectangle(t);
  run_scan_lines();
  draw_monitor_flash();
  run_large_ship(t);
  run_text_lines(t);
  draw_white_out(t);
}

// --- State dump --------------------------------------------------------------------------------

void dump_preboss_cutscene_state(StateWriter& w) {
  const PrebossCutsceneState& s = PrebossCutscene;
  w.begin_object("PrebossCutscene");
  w.field("figure_x", s.figure_x);
  w.field("figure_y", s.figure_y);
  w.field("figure_frame", s.figure_frame);
  w.field("scan_line", s.scan_line);
  w.field("monitor_on", s.monitor_on);
  w.field("text_scroll", s.text_scroll);
  w.field("ship_x", s.ship_x);
  w.field("ship_y", s.ship_y);
  w.field("ship_size", s.ship_size);
  w.field("ship_rise", s.ship_rise);
  w.field("picture_x", s.picture_x);
  w.field("picture_y", s.picture_y);
  w.field("monitor_flash", s.monitor_flash);
  w.field("scan_rect_on", s.scan_rect_on);
  w.field("scan_rect_step", s.scan_rect_step);
  w.field("scan_rect_x", s.scan_rect_x);
  w.field("scan_rect_y", s.scan_rect_y);
  w.end_object();
  w.begin_array("TextLineShown");
  for (int v : TextLineShown) w.value(static_cast<long long>(v));
  w.end_array();
  w.begin_array("TextLineFill");
  for (float v : TextLineFill) w.field(nullptr, v);
  w.end_array();
  dump_slots(
      w, "CutsceneSpark", CutsceneSpark, [](const CutsceneSparkRecord& r) { return r.on != 0; },
      [&](const CutsceneSparkRecord& r) {
        w.field("on", r.on);
        w.field("size", r.size);
        w.field("x", r.x);
        w.field("y", r.y);
      });
  dump_slots(
      w, "CutsceneDrifter", CutsceneDrifter, [](const CutsceneDrifterRecord& r) { return r.on != 0; },
      [&](const CutsceneDrifterRecord& r) {
        w.field("on", r.on);
        w.field("vx", r.vx);
        w.field("vy", r.vy);
        w.field("x", r.x);
        w.field("y", r.y);
        w.field("age", r.age);
      });
}

void list_preboss_records(RecordList& list) {
  list.add("PrebossCutscene", PrebossCutscene);
  list.add("TextLineShown", TextLineShown);
  list.add("TextLineFill", TextLineFill);
  list.add("CutsceneSpark", CutsceneSpark);
  list.add("CutsceneDrifter", CutsceneDrifter);
}

void reset_preboss_cutscene() {
  TextLineShown.fill(0);
  TextLineFill.fill(0);
  empty_pool(CutsceneSpark);
  empty_pool(CutsceneDrifter);
  PrebossCutscene = PrebossCutsceneState{};
}

}  // namespace nova
