// Scenery: the scroll speed schedule, the scrolling pages with the far object behind them, the
// clouds of the arrival and the stage's opening white-out with its title plate.
#include "game/scenery/scenery.h"
#include "core/record_list.h"
#include "core/stage_clock.h"
#include "core/state_dump.h"

#include <cmath>

#include "core/modes.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/boss/boss.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "game/scenery/scenery_ops.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

float ScrollSpeed = 1.8f;
ScrollState Scroll;
FarObjectState FarObject;
std::array<CloudRecord, CLOUD_COUNT> Cloud;

int page_picture(int page) {
  if (page < 0) page = 0;
  if (page >= PAGE_TABLE_SIZE) page = PAGE_TABLE_SIZE - 1;
  return PAGE_TABLE[static_cast<std::size_t>(page)];
}

// Fast during the arrival, slowing to a crawl from 2750 to 3250, fast again for the exit,
// nearly still in the pre-boss scene, racing in the boss fight and easing off after it.
void update_scroll_speed() {
  const double t = StageClock;
  if (t > 2750 && t < 3250) {
    if (ScrollSpeed > 0.1) ScrollSpeed -= 0.00395;
    // Whatever the decrements produced, the crawl speed is exact from here.
    if (t == 3249) ScrollSpeed = 0.098016;
  } else if (t > MONITOR_PICTURE_CLOCK && t <= 36825) {
    if (ScrollSpeed < 1.6) ScrollSpeed += 0.00395;
  } else if (t <= 36825 || t >= BOSS_SWITCH_CLOCK) {
    if (t > 42300 && t < BOSS_PHASE_CLOCK && BossTimer > 0) {
      if (ScrollSpeed < 4.5) ScrollSpeed += 0.00685;
    } else if (t >= BOSS_PHASE_CLOCK && (boss_body_hit_points() <= 0 || BossTimer <= 0)) {
      if (ScrollSpeed > 2) ScrollSpeed -= 0.00385;
    }
  } else {
    if (ScrollSpeed > 0.014) ScrollSpeed -= 0.0185;
  }
}

void advance_scroll() {
  ScrollState& s = Scroll;
  FarObjectState& far = FarObject;
  if (s.page <= LAST_SCROLLED_PAGE && Player.life > 0) {
    s.accumulator += ScrollSpeed;
    if (s.accumulator >= 1) {
      s.scrolled = 1;
      while (s.accumulator >= 1) {
        s.accumulator -= 1;
        s.offset += 1;
      }
    }
    if (far.y < 500) far.y += ScrollSpeed;
    if (far.y > -155) {
      far.y += 0.01;
      far.x -= 0.02;
    }
  }
  if (s.offset > 479) {
    s.offset = 0;
    s.page += 1;
  }
}

void scroll_background() {
  advance_scroll();
  const ScrollState& s = Scroll;
  const FarObjectState& far = FarObject;
  if (far.y < 550 && StageClock < 8000) {
    select_texture(TEX_BGTEX1);
    set_render_preset(PRESET_OPAQUE_LINEAR);
    put_quad(far.x, far.y - 50, far.x + 450, far.y + 160, WHITE_ARGB, 0.0f, 0.0f, 1.0f, 0.5f);
    draw_quad();
  }

  // The newer page slides in from the top while the older one leaves at the bottom; black
  // pixels of the pages leave the far object visible. With offset 0 the first copy is empty.
  const int o = s.offset;
  blt_fast_to_back_buffer(0, 0, picture_surface(page_picture(s.page)), Rect{0, 480 - o, 320, 480}, true);
  blt_fast_to_back_buffer(0, o, picture_surface(page_picture(s.page - 1)), Rect{0, 0, 320, 480 - o}, true);
}

void update_clouds() {
  if (StageClock > 1500) return;
  if (StageClock < 1000 && rand_int(0, 60) == 0) {
    for (CloudRecord& c : Cloud) {
      if (c.y < CLOUD_FREE_Y) continue;
      c.x = static_cast<float>(rand_float(0, 320));
      c.y = -150;
      c.w = static_cast<float>(rand_float(100, 180));
      c.h = static_cast<float>(rand_float(120, 200));
      break;
    }
  }
  // The ship dives through the clouds; after its loss they drift by slowly.
  const float step = Player.life <= 0 ? 2.0f : 10.0f;
  for (CloudRecord& c : Cloud)
    if (c.y < CLOUD_FREE_Y) c.y += step;
  select_texture(TEX_BGTEX1);
  set_render_preset(PRESET_ADD_LINEAR);
  for (const CloudRecord& c : Cloud) {
    if (c.y >= CLOUD_FREE_Y) continue;
    put_quad(c.x - c.w, c.y - c.h, c.x + c.w, c.y + c.h, WHITE_ARGB, 0.004f, 0.524f, 0.246f, 0.746f);
    draw_quad();
  }
}

void draw_stage_intro() {
  const double t = StageClock;
  const int a = static_cast<int>(255 - 0.4 * t);
  if (a >= 0) {
    set_render_preset(PRESET_ADD_FLAT);
    put_quad(0, 0, 320, 480, grey4(a), 0, 0, 0, 0);
    draw_quad();
  }

  // The title plate fades in, and from frame 600 flips over and over around its middle line.
  select_texture(TEX_BGTEX1);
  set_render_preset(PRESET_ALPHA);
  const int trunc_alpha = static_cast<int>(1.4 * t);
  const int c = trunc_alpha < 255 ? trunc_alpha : 255;
  float top = 204, bottom = 236;
  if (t > 600) {
    top = static_cast<float>(220 + 16 * nova::sin(0.08 * t));
    bottom = static_cast<float>(220 - 16 * nova::sin(0.08 * t));
  }
  put_quad(112, top, 208, bottom, white_alpha(c), 0.25f, 0.5f, 0.625f, 0.625f);
  draw_quad();
}

void dump_scenery_state(StateWriter& w) {
  w.field("ScrollSpeed", ScrollSpeed);
  w.begin_object("Scroll");
  w.field("accumulator", Scroll.accumulator);
  w.field("offset", Scroll.offset);
  w.field("page", Scroll.page);
  w.field("scrolled", Scroll.scrolled);
  w.end_object();
  w.begin_object("FarObject");
  w.field("x", FarObject.x);
  w.field("y", FarObject.y);
  w.end_object();
  dump_slots(
      w, "Cloud", Cloud, [](const CloudRecord& c) { return c.y < CLOUD_FREE_Y; },
      [&](const CloudRecord& c) {
        w.field("x", c.x);
        w.field("y", c.y);
        w.field("w", c.w);
        w.field("h", c.h);
      });
}

void list_scenery_records(RecordList& list) {
  list.add("ScrollSpeed", ScrollSpeed, 1.8f);
  list.add("Scroll", Scroll);
  list.add("FarObject", FarObject);
  list.add("Cloud", Cloud);
}

void start_scenery() {
  Scroll.page = 1;
  Scroll.accumulator = 0;
  ScrollSpeed = 1.8f;
  Scroll.offset = 240;
  Scroll.scrolled = 0;
  FarObject.y = -5295.0f;
  FarObject.x = 0;
  for (CloudRecord& c : Cloud) c.y = CLOUD_FREE_Y;
}

}  // namespace nova
