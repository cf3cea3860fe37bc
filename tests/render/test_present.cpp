// The present: the primary shows exactly the frame presented, however late its pixels are copied
// and whatever the back buffer goes through afterwards.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
    for (std::uint16_t p : back_buffer()->pixels)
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
    // Five more changes every pixel even after the | 1 (101 becomes 105 at the origin), so any
    // leak into the primary shows.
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
      // At (160, 0) the narrow frame gives 9, where the wide one had 167.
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
  // The second present spans all 640 columns, so nothing of seed 9 may remain.
  expect_primary(11, 0, 640, 0);
}

TEST_F(PresentTest, AScreenClearCoversAPendingPresent) {
  draw_frame(3);
  present_frame();
  clear_back_buffer();
  clear_screen();
  // With width 0 no column counts as inside, so the whole primary must be black and the seed is
  // unused.
  expect_primary(0, 0, 0, 0);
  EXPECT_TRUE(back_buffer_black());
}

TEST_F(PresentTest, AWindowShowsThePresentedFrame) {
  open(DISPLAY_WINDOWED, 640);
  // A non-zero fill tells columns the present left alone from black ones.
  std::fill(Display.primary->pixels.begin(), Display.primary->pixels.end(), 0x0F0F);
  draw_frame(21);
  present_frame();
  clear_back_buffer();
  const std::uint16_t* shown = window_picture(320);
  ASSERT_NE(shown, nullptr);
  // Rows in the returned picture are 640 pixels apart although only 320 columns are compared.
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 320; x += 3) ASSERT_EQ(shown[y * 640 + x], frame_pixel(21, x, y)) << x << ", " << y;
  expect_primary(21, 0, 320, 0x0F0F);
}

// The clear after a present is written only where the next frame's copies do not write first:
// whatever copies follow, the back buffer ends as a clear and the same copies give it, and so
// does every frame presented from it.
TEST_F(PresentTest, CopiesAfterAClearLandAsOverABlackBackBuffer) {
  struct Copy {
    int x, y;
    Rect src;
    bool keyed;
  };
  struct Case {
    const char* what;
    std::vector<Copy> copies;
  };
  const Case cases[] = {
      {"the scenery's two pages", {{0, 0, {0, 300, 320, 480}, true}, {0, 180, {0, 0, 320, 300}, true}}},
      {"the lower page first", {{0, 180, {0, 0, 320, 300}, true}, {0, 0, {0, 300, 320, 480}, true}}},
      {"an empty first page", {{0, 0, {0, 480, 320, 480}, true}, {0, 0, {0, 0, 320, 480}, true}}},
      {"a band inside the rows", {{0, 100, {0, 0, 320, 50}, true}, {0, 0, {0, 0, 320, 60}, true}}},
      {"narrow, off the left edge", {{40, 0, {10, 0, 200, 240}, true}, {0, 200, {0, 0, 300, 280}, false}}},
      {"over twice", {{0, 0, {0, 0, 320, 300}, true}, {0, 100, {0, 100, 320, 480}, true}}},
      {"refused", {{0, 400, {0, 0, 320, 200}, true}, {-1, 0, {0, 0, 320, 480}, true}}},
      {"from the back buffer itself", {{0, 0, {0, 0, 320, 240}, true}}},
  };
  for (int width : {320, 640}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", back buffer " + std::to_string(width) + " wide");
      // A picture with black in it, and the back buffer drawn and presented.
      Surface picture(320, 480);
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
          picture.at(x, y) = (x * 7 + y * 3) % 5 ? static_cast<std::uint16_t>(x + 640 * y + 1) : 0;
      const auto run = [&](bool direct) {
        open(DISPLAY_FULLSCREEN, width);
        for (std::uint16_t seed : {77, 99}) {  // the second clear finds the first frame's pixels
          draw_frame(seed);
          present_frame();
          clear_back_buffer();
        }
        for (const Copy& k : c.copies) {
          const Surface* src = &c == &cases[7] ? back_buffer() : &picture;
          const int drawn = direct ? blt_fast(back_buffer(), k.x, k.y, src, k.src, k.keyed)
                                   : blt_fast_to_back_buffer(k.x, k.y, src, k.src, k.keyed);
          if (direct) continue;
          // A copy reports what the same copy onto the back buffer reports.
          Surface scratch(width, 480);
          EXPECT_EQ(drawn, blt_fast(&scratch, k.x, k.y, src == back_buffer() ? &scratch : src, k.src, k.keyed));
        }
        present_frame();
        clear_back_buffer();
        return std::make_pair(std::vector<std::uint16_t>(primary_surface()->pixels),
                              std::vector<std::uint16_t>(back_buffer()->pixels));
      };
      const auto direct = run(true);
      const auto deferred = run(false);
      EXPECT_TRUE(direct.first == deferred.first);
      EXPECT_TRUE(direct.second == deferred.second);
    }
  }
}

}  // namespace
}  // namespace nova
