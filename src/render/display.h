// Display objects: the primary surface, the back buffer, texture slots and picture surfaces,
// the two surface sets, the rebuild steps, the present and the screen fills.
#pragma once
#include <array>
#include <optional>

#include "render/surface.h"

namespace nova {

enum DisplayModeValue { DISPLAY_WINDOWED = 1, DISPLAY_FULLSCREEN = 2 };

enum TextureSlot {
  TEX_STAGING = 0,
  TEX_BGTEX1 = 1,
  TEX_SPRITE01 = 2,
  TEX_SPRITE02 = 3,
  TEX_DEMOTEX01 = 4,
  TEX_BOSSJ = 5,
  TEX_SPRITE03 = 6,
  TEX_SPRITE04 = 7,
  TEX_SPRITE05 = 8,
  TEX_TITLETEX1 = 1,  // the title set's page in slot 1
};

constexpr int TEXTURE_SLOT_COUNT = 10;
constexpr int PICTURE_SURFACE_COUNT = 15;
constexpr int TEXTURE_PAGE_SIZE = 256;

// The primary surface is the 640 x 480 picture the platform layer shows: in full screen all of
// it, in a window the top-left client-sized part (present_origin is then (0, 0)).
constexpr int PRIMARY_WIDTH = 640;
constexpr int PRIMARY_HEIGHT = 480;

// A present not copied yet: the primary's rectangle (x, y)-(x + width, y + 480) is to hold the
// top-left width x 480 of the back buffer (BACK), or of the frame presented last (FRONT, kept in
// DisplayObjects::front since the back buffer was cleared).
struct PendingPresent {
  enum Source { NONE, BACK, FRONT } source = NONE;
  int x = 0, y = 0, width = 0;
};

// Rows from..to of the back buffer are black, though their pixels are not written yet: the
// clear after a present waits for the next frame, whose first copies (the scenery pages, which
// cover the playfield) then write those rows once instead of twice.
struct PendingClear {
  int from = 0, to = 0;
  bool any() const { return from < to; }
};

// Program-wide; surfaces are rebuilt at every mode change and display switch.
struct DisplayObjects {
  bool direct_draw = false;  // the display device, created once at start
  bool device3d = false;     // the drawing device and its viewport
  int viewport_width = 0;
  std::optional<Surface> primary;
  std::optional<Surface> back_buffer;
  std::array<std::optional<Surface>, TEXTURE_SLOT_COUNT> textures;
  std::array<std::optional<Surface>, PICTURE_SURFACE_COUNT> pictures;
  // The present copies nothing until the primary's pixels are needed (a screenshot, the limiter
  // text, a window showing it) or the back buffer is about to change; the clear that follows a
  // present swaps the back buffer with `front` instead, so the frame goes on from there.
  std::optional<Surface> front;
  PendingPresent pending;
  PendingClear clear;
};

extern DisplayObjects Display;
extern int DisplayMode;
extern double window_origin[2];
extern int present_origin[2];

int create_direct_draw();
int set_display_mode();
int create_3d_device();
void release_display_objects();
void create_title_surface_set();
void create_play_surface_set();
void update_window_origin();
// In a window: put it back at window_origin with the play/title client size (320 x 480).
void restore_window_position();
// Tell the platform layer which picture to show: window or full screen, 320 or 640 wide.
void apply_display_to_window();

void present_frame();
void clear_back_buffer();
void clear_screen();
void flash_playfield_white();

// The visible width of the back buffer: 640 on the picture pages, 320 everywhere else.
int visible_width();

// Copy the pending present into the primary (nothing when none is pending).
void settle_present();
// Write the black of the back buffer's pending clear (nothing when none is pending).
void settle_clear();

// What blt_fast(back_buffer(), x, y, src, src_rect, keyed) does, without clearing first the rows
// of a pending clear that the copy covers: over black, a keyed copy is the source as it is.
int blt_fast_to_back_buffer(int x, int y, const Surface* src, const Rect& src_rect, bool keyed);

// Convenience accessors; null when the surface does not exist (drawing through it is skipped).
// The back buffer is about to be drawn on: a present of it still pending is copied first.
inline Surface* back_buffer() {
  if (Display.pending.source == PendingPresent::BACK) settle_present();
  if (Display.clear.any()) settle_clear();
  return Display.back_buffer ? &*Display.back_buffer : nullptr;
}
// The primary with every present copied into it.
inline Surface* primary_surface() {
  settle_present();
  return Display.primary ? &*Display.primary : nullptr;
}
// The 640-wide picture whose top-left visible_width x 480 a window shows: the frame presented
// last where the primary's left part would only be a copy of it, else the primary.
const std::uint16_t* window_picture(int visible_width);
inline Surface* texture_surface(int slot) {
  return slot >= 0 && slot < TEXTURE_SLOT_COUNT && Display.textures[slot] ? &*Display.textures[slot] : nullptr;
}
inline Surface* picture_surface(int index) {
  return index >= 0 && index < PICTURE_SURFACE_COUNT && Display.pictures[index] ? &*Display.pictures[index] : nullptr;
}

}  // namespace nova
