// The present: the primary shows exactly the frame presented, however late its pixels are copied
// and whatever the back buffer goes through afterwards.
#include <gtest/gtest.h>

#include "core/modes.h"
#include "render/blit.h"
#include "render/display.h"

namespace nova {
namespace {

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override { open(DISPLAY_FULLSCREEN, 320); }
  void TearDown() override {
    Display = DisplayObjects{};
    DisplayMode = DISPLAY_FULLSCREEN;
    picture_pages = 0;
  }
  void open(int mode, int back_width) {
    Display = DisplayObjects{};
    Display.direct_draw = true;
    DisplayMode = mode;
    picture_pages = 0;
    Display.primary.emplace(PRIMARY_WIDTH, PRIMARY_HEIGHT);
    Display.back_buffer.emplace(back_width, 480);
  }
  // A frame of its own: pixel (x, y) is seed + x + 7y (never 0).
  static void draw_frame(std::uint16_t seed) {
    Surface& b = *back_buffer();
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) b.at(x, y) = static_cast<std::uint16_t>(seed + x + 7 * y) | 1;
  }
  static std::uint16_t frame_pixel(std::uint16_t seed, int x, int y) {
    return static_cast<std::uint16_t>(seed + x + 7 * y) | 1;
  }
  // The primary holds frame `seed` at (left, 0) over width columns, and `outside` elsewhere.
  static void expect_primary(std::uint16_t seed, int left, int width, std::uint16_t outside) {
    const Surface& p = *primary_surface();
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool in = x >= left && x < left + width;
        const std::uint16_t want = in ? frame_pixel(seed, x - left, y) : outside;
        if (p.at(x, y) != want && ++wrong <= 3)
          ADD_FAILURE() << "primary (" << x << ", " << y << ") is 0x" << std::hex << p.at(x, y) << ", not 0x" << want;
      }
    EXPECT_EQ(wrong, 0);
  }
  static bool back_buffer_black() {
    for (std::uint16_t p : Display.back_buffer->pixels)
      if (p) return false;
    return true;
  }
};

TEST_F(PresentTest, ThePrimaryKeepsThePresentedFrameThroughClearsAndLaterDrawing) {
  for (std::uint16_t seed : {100, 2000, 30000}) {  // frames in a row: the buffers change places
    SCOPED_TRACE(seed);
    draw_frame(seed);
    present_frame();
    clear_back_buffer();
    EXPECT_TRUE(back_buffer_black());
    draw_frame(static_cast<std::uint16_t>(seed + 5));  // the next frame, not presented yet
    expect_primary(seed, 160, 320, 0);
    clear_back_buffer();
  }
}

TEST_F(PresentTest, DrawingAfterAPresentWithoutAClearDoesNotReachThePrimary) {
  draw_frame(40);
  present_frame();
  blt_fill(back_buffer(), nullptr, 0x1234);
  expect_primary(40, 160, 320, 0);
  EXPECT_EQ(Display.back_buffer->at(5, 5), 0x1234);
}

TEST_F(PresentTest, ANarrowerPresentLeavesTheWiderOneAroundIt) {
  open(DISPLAY_FULLSCREEN, 640);
  picture_pages = 1;
  draw_frame(7);
  present_frame();  // the whole 640 columns
  clear_back_buffer();
  picture_pages = 0;
  draw_frame(9);
  present_frame();  // columns 160..479 from the back buffer's left 320
  const Surface& p = *primary_surface();
  for (int y = 0; y < 480; y += 5)
    for (int x = 0; x < 640; ++x) {
      const bool middle = x >= 160 && x < 480;
      ASSERT_EQ(p.at(x, y), middle ? frame_pixel(9, x - 160, y) : frame_pixel(7, x, y)) << x << ", " << y;
    }
}

TEST_F(PresentTest, ABackBufferPresentedTwiceShowsItsLastState) {
  open(DISPLAY_FULLSCREEN, 640);
  draw_frame(9);
  present_frame();
  picture_pages = 1;
  draw_frame(11);
  present_frame();
  expect_primary(11, 0, 640, 0);
}

TEST_F(PresentTest, AScreenClearCoversAPendingPresent) {
  draw_frame(3);
  present_frame();
  clear_back_buffer();
  clear_screen();
  expect_primary(0, 0, 0, 0);
  EXPECT_TRUE(back_buffer_black());
}

TEST_F(PresentTest, AWindowShowsThePresentedFrame) {
  open(DISPLAY_WINDOWED, 640);
  std::fill(Display.primary->pixels.begin(), Display.primary->pixels.end(), 0x0F0F);
  draw_frame(21);
  present_frame();
  clear_back_buffer();
  const std::uint16_t* shown = window_picture(320);
  ASSERT_NE(shown, nullptr);
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 320; x += 3) ASSERT_EQ(shown[y * 640 + x], frame_pixel(21, x, y)) << x << ", " << y;
  expect_primary(21, 0, 320, 0x0F0F);
}

}  // namespace
}  // namespace nova
