// The title screen: the title picture, the two-item menu with its hold counters, the label and
// the cycling caption.
#include "frontend/title.h"
#include "core/record_list.h"

#include <cmath>
#include <cstdint>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/state_dump.h"
#include "core/trig.h"
#include "input/controls.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"

namespace nova {

// Each call of run_title_screen runs one title frame: the stick moves the selection, the menu and
// caption are drawn over the picture, and a held fire button may then start the game or open the
// picture pages. Two hold counters, shared with those pages, turn held controls into single
// actions by testing for one exact count. The quads go through the shared QuadBatch, under the
// texture and preset selected last.
int fire_hold = 0;
int stick_hold = 0;
int title_autostart = 0;
TitleState Title;
PicturePageState Pages;

namespace {

struct UvRect {
  float left, top, right, bottom;
};

// Caption cells of TEX_TITLETEX1 by caption_index. The right edge of the second column is
// stored as 0.6725, a little beyond the cell's 0.671875.
constexpr UvRect kCaptionCells[13] = {
    {0.0f, 0.375f, 0.3125f, 0.5f},    {0.0f, 0.5f, 0.3125f, 0.625f},    {0.0f, 0.625f, 0.3125f, 0.75f},
    {0.0f, 0.75f, 0.3125f, 0.875f},   {0.0f, 0.875f, 0.3125f, 1.0f},    {0.375f, 0.0f, 0.6725f, 0.125f},
    {0.375f, 0.125f, 0.6725f, 0.25f}, {0.375f, 0.25f, 0.6725f, 0.375f}, {0.375f, 0.375f, 0.6725f, 0.5f},
    {0.375f, 0.5f, 0.6725f, 0.625f},  {0.375f, 0.625f, 0.6725f, 0.75f}, {0.375f, 0.75f, 0.6725f, 0.875f},
    {0.375f, 0.875f, 0.6725f, 1.0f}};

// Alpha takes the same value as the colour: 180 gives 0xB4B4B4B4. Only the low byte counts, so 256
// would wrap to 0.
constexpr std::uint32_t grey_all(int a) {
  const std::uint32_t g = static_cast<std::uint32_t>(a) & 0xFF;
  return (g << 24) | (g << 16) | (g << 8) | g;
}

constexpr std::uint32_t white_alpha(int a) { return ((static_cast<std::uint32_t>(a) & 0xFF) << 24) | 0xFFFFFF; }

void set_corner(QuadVertex& v, float x, float y, float u, float tv, std::uint32_t colour) {
  v.sx = x;
  v.sy = y;
  v.tu = u;
  v.tv = tv;
  v.color = colour;
}

// Corners in the batch's order: top-left, top-right, bottom-right, bottom-left.
void draw_rect_quad(float left, float top, float right, float bottom, const UvRect& uv, std::uint32_t colour) {
  set_corner(QuadBatch[0], left, top, uv.left, uv.top, colour);
  set_corner(QuadBatch[1], right, top, uv.right, uv.top, colour);
  set_corner(QuadBatch[2], right, bottom, uv.right, uv.bottom, colour);
  set_corner(QuadBatch[3], left, bottom, uv.left, uv.bottom, colour);
  draw_quad();
}

void play_shot_sound() {
  // Zero frequency and pan: the channel keeps the settings of its last trigger.
  if (sound_enabled) trigger_sound(SOUND_SHOT, 0, 0);
}

// count_holds raises stick_hold again later in the same frame, so a held stick gains two per
// frame: this test sees 1, 3, 5, 7, 9 and acts in the fifth frame. The next frame sees 11, falls
// back to 5, and the action repeats every third frame.
void menu_step() {
  if (ControlWord.stick_y != 0) {
    stick_hold += 1;
  } else {
    stick_hold = 0;
  }
  if (stick_hold > 10) stick_hold = 5;
  if (stick_hold != 9) return;
  const int before = Title.title_menu_item;
  if (ControlWord.stick_y == 1) Title.title_menu_item = 2;
  if (ControlWord.stick_y == -1) Title.title_menu_item = 1;
  title_counter = 0;
  // The button must count up to 9 again after a move, and the repeats keep it from confirming
  // while the stick stays held.
  fire_hold = 0;
  if (Title.title_menu_item != before) play_shot_sound();
}

void draw_menu() {
  // Selected items pulse between fully and half opaque.
  const int pulse = static_cast<int>(255 - FrameCounters.pulse * 0.5);
  draw_rect_quad(117, 438, 213, 470, {0.0f, 0.25f, 0.375f, 0.375f}, grey_all(255));
  const int start_alpha = Title.title_menu_item == 1 ? pulse : 180;
  draw_rect_quad(128, 284, 192, 316, {0.0f, 0.0f, 0.25f, 0.125f}, grey_all(start_alpha));
  const int pictures_alpha = Title.title_menu_item == 2 ? pulse : 150;
  draw_rect_quad(128, 314, 192, 346, {0.0f, 0.125f, 0.25f, 0.25f}, white_alpha(pictures_alpha));
}

// Stopping at 10 lets a held button pass 9 once, so it confirms once per press.
void count_holds() {
  fire_hold = ControlWord.fire ? (fire_hold < 10 ? fire_hold + 1 : 10) : 0;
  stick_hold = ControlWord.stick_y != 0 ? (stick_hold < 10 ? stick_hold + 1 : 10) : 0;
}

// The caption opens during clock 0..187, stays open for 250 frames, then closes and fades
// until 750, when the next caption starts.
void step_caption() {
  TitleState& t = Title;
  t.caption_clock += 1;
  if (t.caption_clock > 750) {
    t.caption_index += 1;
    t.caption_clock = 0;
    t.caption_hold = 0;
  }
  if (t.caption_index >= 13) t.caption_index = 0;
  // The hold count has been running since clock 0 and stands at 187 here; it must restart to time
  // the open caption.
  if (t.caption_clock == 187) t.caption_hold = 0;
  if (t.caption_hold < 250) t.caption_hold += 1;
  // Pins the clock: each frame steps it to 188 and back until the hold reaches 250. The reset
  // above tests for exactly 187 after the step, so it does not fire again.
  if (t.caption_clock > 187 && t.caption_hold < 250) t.caption_clock = 187;
}

void draw_caption() {
  select_texture(TEX_TITLETEX1);
  set_render_preset(PRESET_ALPHA_PERSP);
  const double w = nova::sin(Title.caption_clock * 0.00836) * 82;
  int alpha = 750 - Title.caption_clock;
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  draw_rect_quad(static_cast<float>(160 - w), 360, static_cast<float>(160 + w), 390, kCaptionCells[Title.caption_index],
                 white_alpha(alpha));
}

void start_game() {
  picture_pages = 0;
  fire_hold = stick_hold = 0;
  play_setup_pending = 1;
  GameMode = MODE_PLAY;  // the game starts in the next frame
  play_shot_sound();
}

void confirm() {
  if (Title.title_menu_item == 1) {
    start_game();
  } else if (Title.title_menu_item == 2) {
    // With nothing collected the title stays, and a button still held tries again nine frames
    // later.
    if (!open_picture_pages()) fire_hold = stick_hold = 0;
  }
}

}  // namespace

// title_autostart is left alone, so a request already made survives the reset.
void reset_title_state() {
  fire_hold = 0;
  stick_hold = 0;
  Title = TitleState{};
  Pages = PicturePageState{};
}

void run_title_screen() {
  select_texture(TEX_TITLETEX1);
  set_render_preset(PRESET_ALPHA);
  blt_fast(back_buffer(), 0, 0, picture_surface(0), Rect{0, 0, 320, 480}, false);
  menu_step();
  draw_menu();
  count_holds();
  step_caption();
  draw_caption();
  if (title_autostart) {
    // Cleared first, so a later return to the title waits for the player.
    title_autostart = 0;
    start_game();
    return;
  }
  if (ControlWord.fire && fire_hold == 9) confirm();
}

// The reload also puts page_scroll back to 0.
void title_pictures_reloaded() { Pages.page_dirty = 1; }

// The hash leaves out the keys, so changing the order of these fields changes it.
void dump_title_state(StateWriter& w) {
  w.begin_object("Title");
  w.field("title_menu_item", Title.title_menu_item);
  w.field("caption_index", Title.caption_index);
  w.field("caption_clock", Title.caption_clock);
  w.field("caption_hold", Title.caption_hold);
  w.field("fire_hold", fire_hold);
  w.field("stick_hold", stick_hold);
  w.end_object();
  w.begin_object("Pages");
  w.field("page_index", Pages.page_index);
  w.field("page_dirty", Pages.page_dirty);
  w.field("page_scrollable", Pages.page_scrollable);
  w.field("page_scroll", Pages.page_scroll);
  w.end_object();
}

void list_title_records(RecordList& list) {
  list.add("fire_hold", fire_hold);
  list.add("stick_hold", stick_hold);
  list.add_not_dumped("title_autostart", title_autostart, "a setting of the run (--play)");
  list.add("Title", Title);
  list.add("Pages", Pages);
}

}  // namespace nova
