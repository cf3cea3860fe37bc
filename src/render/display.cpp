// Display objects and their surface sets, the present and the screen fills.
#include "render/display.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/modes.h"
#include "platform/platform.h"
#include "render/blit.h"
#include "render/draw.h"
#include "render/draw_log.h"
#include "render/pixel_work.h"

namespace nova {

DisplayObjects Display;
int DisplayMode = DISPLAY_FULLSCREEN;
double window_origin[2] = {0, 0};
int present_origin[2] = {0, 0};

namespace {

const Surface* back_buffer_surface() {
  settle_clear();
  return Display.back_buffer ? &*Display.back_buffer : nullptr;
}
const Surface* front_surface() { return Display.front ? &*Display.front : nullptr; }

}  // namespace

int create_direct_draw() {
  Display.direct_draw = true;
  return 1;
}

// In full screen the back buffer is the playfield in play and the whole screen on the title;
// in a window it is always 640 wide.
static int back_buffer_width() {
  if (DisplayMode == DISPLAY_WINDOWED) return 640;
  return GameMode == MODE_PLAY ? 320 : 640;
}

int set_display_mode() {
  if (!Display.direct_draw) return 0;
  if (DisplayMode != DISPLAY_WINDOWED && DisplayMode != DISPLAY_FULLSCREEN) return 0;
  Display.primary.emplace(PRIMARY_WIDTH, PRIMARY_HEIGHT);
  Display.back_buffer.emplace(back_buffer_width(), 480);
  Display.front.reset();
  Display.pending = PendingPresent{};
  Display.clear = PendingClear{};
  return 1;
}

int create_3d_device() {
  // The back buffer must exist, so set_display_mode has to succeed first.
  if (!Display.back_buffer) return 0;
  Display.device3d = true;
  // The viewport follows the game mode alone: in play it is 320 wide even in a window, where the
  // back buffer has 640.
  Display.viewport_width = GameMode == MODE_PLAY ? 320 : 640;
  reset_device_states();
  return 1;
}

void create_title_surface_set() {
  Display.textures[TEX_STAGING].emplace(TEXTURE_PAGE_SIZE, TEXTURE_PAGE_SIZE, true);
  for (int slot = 1; slot <= 2; ++slot) Display.textures[slot].emplace(TEXTURE_PAGE_SIZE, TEXTURE_PAGE_SIZE);
  for (int i = 0; i <= 2; ++i) Display.pictures[i].emplace(640, 480);
  Display.pictures[3].emplace(640, 640);
}

void create_play_surface_set() {
  Display.textures[TEX_STAGING].emplace(TEXTURE_PAGE_SIZE, TEXTURE_PAGE_SIZE, true);
  for (int slot = 1; slot <= 9; ++slot) Display.textures[slot].emplace(TEXTURE_PAGE_SIZE, TEXTURE_PAGE_SIZE);
  for (int i = 0; i <= 13; ++i) Display.pictures[i].emplace(320, 480);
  Display.pictures[14].emplace(256, 3840, true);
}

void release_display_objects() {
  for (int i = PICTURE_SURFACE_COUNT - 1; i >= 0; --i) Display.pictures[i].reset();
  for (int slot = TEXTURE_SLOT_COUNT - 1; slot >= 0; --slot) Display.textures[slot].reset();
  select_texture_handle_reset();
  Display.device3d = false;
  Display.viewport_width = 0;
  Display.back_buffer.reset();
  Display.primary.reset();
  Display.front.reset();
  Display.pending = PendingPresent{};
  Display.clear = PendingClear{};
}

void update_window_origin() {
  // In full screen window_origin keeps its last value, which restore_window_position later uses to
  // put the window back.
  if (DisplayMode == DISPLAY_WINDOWED) {
    int x = 0, y = 0;
    if (platform::has_backend()) platform::backend().window_position(x, y);
    window_origin[0] = x;
    window_origin[1] = y;
  }
  // The platform layer shows the primary's top-left corner in the client area.
  present_origin[0] = 0;
  present_origin[1] = 0;
}

void restore_window_position() {
  if (!platform::has_backend()) return;
  platform::backend().set_display(false, 320);
  platform::backend().move_window(static_cast<int>(window_origin[0]), static_cast<int>(window_origin[1]));
}

void apply_display_to_window() {
  if (!platform::has_backend()) return;
  platform::backend().set_display(DisplayMode == DISPLAY_FULLSCREEN, visible_width());
}

int visible_width() { return picture_pages ? 640 : 320; }

void settle_present() {
  PendingPresent& p = Display.pending;
  if (p.source == PendingPresent::NONE) return;
  const Surface* from = p.source == PendingPresent::BACK ? back_buffer_surface() : front_surface();
  p.source = PendingPresent::NONE;
  if (!from || !Display.primary || !pixel_work()) return;
  for (int row = 0; row < 480; ++row)
    std::memcpy(Display.primary->row(p.y + row) + p.x, from->row(row), static_cast<std::size_t>(p.width) * 2);
}

void settle_clear() {
  PendingClear& c = Display.clear;
  if (!c.any()) return;
  if (Display.back_buffer) {
    Surface& back = *Display.back_buffer;
    std::memset(back.row(c.from), 0, static_cast<std::size_t>(c.to - c.from) * back.width * sizeof(std::uint16_t));
  }
  c = PendingClear{};
}

int blt_fast_to_back_buffer(int x, int y, const Surface* src, const Rect& src_rect, bool keyed) {
  if (Display.pending.source == PendingPresent::BACK) settle_present();
  PendingClear& c = Display.clear;
  Surface* back = Display.back_buffer ? &*Display.back_buffer : nullptr;
  const int top = y, bottom = y + src_rect.height();
  const bool fits = back && src && src != back && rect_inside(src_rect, *src) &&
                    rect_inside(Rect{x, y, x + src_rect.width(), bottom}, *back);
  // The rows the copy covers must meet those pending at their first or their last, so that what
  // is left pending stays one run of rows.
  const bool meets_end = top < c.to && bottom > c.from && (top <= c.from || bottom >= c.to);
  if (!fits || !meets_end || !pixel_work() || draw_log_on()) {
    settle_clear();
    return blt_fast(back, x, y, src, src_rect, keyed);
  }
  const int from = std::max(top, c.from), to = std::min(bottom, c.to);
  if (top <= c.from) {
    c.from = to;
  } else {
    c.to = from;
  }
  // Rows outside the pending ones are copied as they would be; inside them, the source rows
  // and black on either side.
  if (top < from)
    blt_fast(back, x, y, src, Rect{src_rect.left, src_rect.top, src_rect.right, src_rect.top + from - top}, keyed);
  const int width = src_rect.width();
  const std::size_t left = static_cast<std::size_t>(x), right = static_cast<std::size_t>(back->width - x - width);
  for (int row = from; row < to; ++row) {
    std::uint16_t* d = back->row(row);
    std::memset(d, 0, left * sizeof *d);
    std::memcpy(d + x, src->row(src_rect.top + row - top) + src_rect.left, static_cast<std::size_t>(width) * sizeof *d);
    std::memset(d + x + width, 0, right * sizeof *d);
  }
  if (to < bottom)
    blt_fast(back, x, to, src, Rect{src_rect.left, src_rect.top + to - top, src_rect.right, src_rect.bottom}, keyed);
  return 1;
}

void present_frame() {
  if (!Display.direct_draw || !Display.primary || !Display.back_buffer) return;
  const int width = visible_width();
  int x = present_origin[0], y = present_origin[1];
  if (DisplayMode == DISPLAY_FULLSCREEN) {
    x = width == 640 ? 0 : 160;
    y = 0;
  }
  // The copy the device would make, refused where the rectangles do not fit.
  const Rect src{0, 0, width, 480}, dst{x, y, x + width, y + 480};
  const bool fits = width <= Display.back_buffer->width && Display.back_buffer->height >= 480 && x >= 0 && y >= 0 &&
                    dst.right <= Display.primary->width && dst.bottom <= Display.primary->height;
  if (draw_log_on()) log_copy("copy", &*Display.primary, dst, &*Display.back_buffer, src, false, fits ? 1 : 0);
  if (!fits || !pixel_work()) return;
  PendingPresent& p = Display.pending;
  // An earlier present to another rectangle is copied first; one to the same is replaced.
  if (p.source != PendingPresent::NONE && (p.x != x || p.y != y || p.width != width)) settle_present();
  p = PendingPresent{PendingPresent::BACK, x, y, width};
}

void clear_back_buffer() {
  if (!Display.primary) return;
  if (Display.pending.source == PendingPresent::BACK && Display.back_buffer && pixel_work()) {
    // The presented frame moves to `front`, and the old front pixels become the back buffer.
    settle_clear();
    Surface& back = *Display.back_buffer;
    if (!Display.front || Display.front->width != back.width || Display.front->height != back.height)
      Display.front.emplace(back.width, back.height);
    std::swap(back.pixels, Display.front->pixels);
    Display.pending.source = PendingPresent::FRONT;
  }
  // The fill the drawing log lists, or one that would not write, is done as it comes.
  if (Display.back_buffer && pixel_work() && !draw_log_on()) {
    Display.clear = PendingClear{0, Display.back_buffer->height};
    return;
  }
  blt_fill(back_buffer(), nullptr, 0);
}

void clear_screen() {
  if (DisplayMode != DISPLAY_FULLSCREEN) return;
  // Left pending, the old frame would be copied over the black by the next settle_present.
  Display.pending.source = PendingPresent::NONE;  // the whole primary is filled
  if (Display.primary) blt_fill(&*Display.primary, nullptr, 0);
  blt_fill(back_buffer(), nullptr, 0);
}

const std::uint16_t* window_picture(int visible_width) {
  const PendingPresent& p = Display.pending;
  // The front buffer can stand in only if its frame starts at the corner, covers the visible width
  // and has the primary's row length. Otherwise the present is settled and the primary used. The
  // pointer refers to pixels owned by Display, so fetch it again after a present, clear or
  // rebuild.
  if (p.source == PendingPresent::FRONT && p.x == 0 && p.y == 0 && p.width >= visible_width && Display.front &&
      Display.front->width == PRIMARY_WIDTH && Display.front->height == PRIMARY_HEIGHT)
    return Display.front->pixels.data();
  const Surface* primary = primary_surface();
  return primary ? primary->pixels.data() : nullptr;
}

void flash_playfield_white() {
  // This is the whole back buffer in full-screen play, but only the left half of a 640-wide one.
  const Rect playfield{0, 0, 320, 480};
  blt_fill(back_buffer(), &playfield, 0xFFFF);
}

}  // namespace nova
