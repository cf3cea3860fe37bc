// The picture pages: a gallery of the collected items' pictures, paged left and right, shown
// at 60 frames per second in a 640-wide view.
#include <cstdio>

#include "audio/sound.h"
#include "core/modes.h"
#include "core/pacing.h"
#include "frontend/game_data.h"
#include "frontend/title.h"
#include "input/controls.h"
#include "platform/platform.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/gfx.h"

namespace nova {

namespace {

// Pages 0..15 have a picture; page 4 is 640 x 640 and scrolls.
constexpr int PICTURE_FILE_COUNT = 16;
constexpr int SCROLLABLE_PAGE = 4;
constexpr int PAGE_SCROLL_MAX = 160;

void play_shot_sound() {
  if (sound_enabled) trigger_sound(SOUND_SHOT, 0, 0);
}

// In a window, the client area becomes 640 (pages) or 320 (title) wide at the same origin.
void resize_window(int client_width) {
  if (DisplayMode != DISPLAY_WINDOWED || !platform::has_backend()) return;
  platform::backend().set_display(false, client_width);
  platform::backend().move_window(static_cast<int>(window_origin[0]), static_cast<int>(window_origin[1]));
  update_window_origin();
}

void load_page() {
  blt_fill(picture_surface(3), nullptr, 0);
  Pages.page_scroll = 0;
  if (Pages.page_index >= 0 && Pages.page_index < PICTURE_FILE_COUNT) {
    char name[32];
    std::snprintf(name, sizeof name, "GRAPH\\cap%02d.gfx", Pages.page_index);
    load_gfx_file(picture_surface(3), name);
    Pages.page_scrollable = Pages.page_index == SCROLLABLE_PAGE ? 1 : 0;
  }
  Pages.page_dirty = 0;
}

// The next collected page from page_index in the direction step (+1 or -1), wrapping; the
// current page itself when it is the only one.
bool turn_page(int step) {
  int index = Pages.page_index;
  for (int n = 0; n < PICTURE_PAGE_COUNT; ++n) {
    index = (index + step + PICTURE_PAGE_COUNT) % PICTURE_PAGE_COUNT;
    if (CollectedItems[index]) {
      Pages.page_index = index;
      return true;
    }
  }
  return false;
}

void leave_pages() {
  title_counter = 0;
  if (DisplayMode == DISPLAY_FULLSCREEN) clear_pending = 1;
  fire_hold = stick_hold = 10;  // a button still held does not act again on the title
  picture_pages = 0;
  Pages.page_dirty = 0;
  Pages.page_scrollable = 0;
  Pages.page_scroll = 0;
  recompute_frame_period();
  resize_window(320);
  play_shot_sound();
}

}  // namespace

int open_picture_pages() {
  int lowest = -1;
  for (int i = 0; i < PICTURE_PAGE_COUNT && lowest < 0; ++i)
    if (CollectedItems[i]) lowest = i;
  if (lowest < 0) return 0;
  Pages.page_index = lowest;
  fire_hold = 10;
  stick_hold = 0;
  clear_back_buffer();
  present_frame();
  resize_window(640);
  picture_pages = 1;
  Pages.page_dirty = 1;
  play_shot_sound();
  return 1;
}

void run_picture_pages() {
  title_counter = 0;  // no attract demo from the pages
  frame_period = Pacing.frequency / 60;
  clear_back_buffer();
  read_controls();
  fire_hold = ControlWord.fire ? (fire_hold < 5 ? fire_hold + 1 : 5) : 0;
  stick_hold = ControlWord.stick_x != 0 ? (stick_hold < 5 ? stick_hold + 1 : 5) : 0;
  if (Pages.page_dirty) load_page();
  if (stick_hold == 1 && ControlWord.stick_x != 0) {
    turn_page(ControlWord.stick_x);
    Pages.page_dirty = 1;
    return;  // the new page shows from the next frame
  }
  if (Pages.page_scrollable) {
    if (ControlWord.stick_y == -1 && Pages.page_scroll > 0) Pages.page_scroll -= 1;
    if (ControlWord.stick_y == 1 && Pages.page_scroll < PAGE_SCROLL_MAX) Pages.page_scroll += 1;
  }
  blt_fast(back_buffer(), 0, 0, picture_surface(3), Rect{0, Pages.page_scroll, 640, Pages.page_scroll + 480}, false);
  if (!ControlWord.fire || fire_hold != 4) {
    present_frame();
    return;
  }
  leave_pages();
}

}  // namespace nova
