// The title screen's menu, holds and caption, and the picture pages' paging, scrolling and exit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/frame_order.h"
#include "core/modes.h"
#include "core/pacing.h"
#include "frontend/game_data.h"
#include "frontend/title.h"
#include "input/controls.h"
#include "platform/platform.h"
#include "render/blit.h"
#include "render/display.h"
#include "support/title_screen.h"
#include "support/world.h"

namespace nova {
namespace {

using platform::Key;

// Keys the test holds, and the client widths the window was given.
class FakeBackend final : public platform::Backend {
 public:
  // Indexed by the numeric value of Key; hold() fills it and key_state() answers from it.
  bool held[platform::KEY_COUNT] = {};
  // Each set_display call adds its width, so back() is the width the window has now.
  std::vector<int> widths;

  bool open_window(const platform::WindowConfig&) override { return true; }
  const std::string& error() const override { return error_; }
  bool poll_event(platform::Event&) override { return false; }
  void post_event(const platform::Event&) override {}
  void set_display(bool, int client_width) override { widths.push_back(client_width); }
  void window_position(int& x, int& y) override { x = y = 0; }
  void move_window(int, int) override {}
  void show(const std::uint16_t*, int) override {}
  bool key_state(Key key) override { return held[static_cast<int>(key)]; }
  void clear_key_latches() override {}
  bool open_joystick() override { return false; }
  bool read_joystick(platform::JoystickState&) override { return false; }
  void close_joystick() override {}
  std::int64_t counter() override { return 0; }
  // The same rate is given to init_pacing in SetUp, so frame_period can be checked as plain
  // arithmetic on 48000.
  std::int64_t frequency() override { return 48000; }
  void sleep_ticks(std::int64_t) override {}
  bool headless() const override { return true; }
  void begin_frame(long) override {}

 private:
  std::string error_;
};

// The fixture has the same name as the game's title state object, so the tests must write
// ::nova::Title to reach that object.
class Title : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_world(1);
    auto b = std::make_unique<FakeBackend>();
    // The plain pointer is taken before ownership moves to the platform layer. It may be used only
    // until TearDown replaces the backend.
    fake = b.get();
    platform::set_backend(std::move(b));
    test::open_title_screen();
    init_pacing(48000);
  }
  void TearDown() override {
    release_display_objects();
    platform::set_backend(nullptr);
    // These globals outlive the fixture, so they are put back for whichever test runs next.
    GameMode = MODE_TITLE;
    picture_pages = 0;
    DisplayMode = DISPLAY_FULLSCREEN;
  }

  void hold(std::initializer_list<Key> keys) {
    // The list replaces the keys held before, so hold({}) releases everything.
    for (bool& h : fake->held) h = false;
    for (Key k : keys) fake->held[static_cast<int>(k)] = true;
  }
  // Title frames with the keys held; returns the frame (1-based) in which the mode left the
  // title or the pages opened, or 0.
  int frames_until_change(std::initializer_list<Key> keys, int frames) {
    hold(keys);
    for (int f = 1; f <= frames; ++f) {
      run_title_frame();
      // Stops at the first change, so the number returned is the exact frame and the remaining
      // frames are not run.
      if (GameMode != MODE_TITLE || picture_pages) return f;
    }
    return 0;
  }
  void open_pages(std::initializer_list<int> collected) {
    for (int i : collected) CollectedItems[i] = 1;
    ::nova::Title.title_menu_item = 2;
    // A failed ASSERT leaves only this helper and not the test that called it, which is why
    // callers check the page index themselves.
    ASSERT_EQ(frames_until_change({Key::C}, 9), 9);
    hold({});
    run_title_frame();  // the first page frame loads the picture
  }
  // The first frame turns the page. The second, with the key up, loads the new picture and ends
  // the press, so that the next tap counts as a new one.
  void tap(Key key) {
    hold({key});
    run_title_frame();
    hold({});
    run_title_frame();
  }

  FakeBackend* fake = nullptr;
};

TEST_F(Title, FireConfirmsOnTheNinthFrameOfThePress) {
  struct Case {
    int menu_item;
    std::initializer_list<int> collected;
    int mode, pages, page_index;
  } cases[] = {{1, {}, MODE_PLAY, 0, 0}, {2, {}, MODE_TITLE, 0, 0}, {2, {17, 5, 9}, MODE_TITLE, 1, 5}};
  for (const Case& c : cases) {
    // Each case needs a fresh title screen, so the fixture's own steps are run by hand around it.
    SetUp();
    for (int i : c.collected) CollectedItems[i] = 1;
    ::nova::Title.title_menu_item = c.menu_item;
    const int changed = frames_until_change({Key::C}, 9);
    EXPECT_EQ(GameMode, c.mode) << c.menu_item;
    EXPECT_EQ(picture_pages, c.pages);
    if (c.mode == MODE_PLAY || c.pages) {
      EXPECT_EQ(changed, 9);
    } else {
      EXPECT_EQ(fire_hold, 0);  // nothing collected: only the holds are reset
    }
    if (c.mode == MODE_PLAY) {
      EXPECT_EQ(play_setup_pending, 1);
      EXPECT_EQ(fire_hold, 0);
    }
    if (c.pages) {
      // The pages open at the lowest collected index, 5 out of {17, 5, 9}, whatever order the list
      // has.
      EXPECT_EQ(Pages.page_index, c.page_index);
      // The confirming frame only marks the page; its picture is loaded in the next one.
      EXPECT_EQ(Pages.page_dirty, 1);
    }
    TearDown();
  }
}

TEST_F(Title, APressHeldOnThroughTheTitleDoesNotConfirmAgain) {
  ::nova::Title.title_menu_item = 1;
  hold({Key::C});
  // 10 is already past the ninth frame on which a press confirms, so holding on for 50 more frames
  // cannot confirm.
  fire_hold = 10;  // as left by the picture pages
  EXPECT_EQ(frames_until_change({Key::C}, 50), 0);
  // A single frame without the key ends the old press; the 0 says that the release itself changes
  // nothing.
  EXPECT_EQ(frames_until_change({}, 1), 0);
  EXPECT_EQ(frames_until_change({Key::C}, 9), 9);  // a new press does
}

TEST_F(Title, AHeldDirectionMovesTheSelectionOnItsFifthFrameThenEveryThird) {
  std::vector<int> item_by_frame;
  title_counter = 100;
  hold({Key::Down});
  for (int f = 1; f <= 5; ++f) {
    run_title_frame();
    item_by_frame.push_back(::nova::Title.title_menu_item);
  }
  EXPECT_EQ(item_by_frame, (std::vector<int>{1, 1, 1, 1, 2}));
  EXPECT_EQ(title_counter, 0);  // the menu resets the demo countdown
  hold({});
  // One frame with no key clears the hold count, so Up starts its own wait of five frames.
  run_title_frame();
  hold({Key::Up});
  std::vector<int> changes;
  for (int f = 1; f <= 12; ++f) {
    // The counter is set to 50 before each frame and a menu step puts it back to 0. A zero
    // afterwards therefore marks a step without relying on the item number.
    title_counter = 50;
    run_title_frame();
    if (title_counter == 0) changes.push_back(f);
  }
  EXPECT_EQ(::nova::Title.title_menu_item, 1);
  EXPECT_EQ(changes, (std::vector<int>{5, 8, 11}));
}

TEST_F(Title, EachCaptionShowsFor999FramesAndTheThirteenCycle) {
  hold({});
  // 998 frames stay on the first caption and the 999th moves on, which pins the length from both
  // sides.
  for (int f = 1; f <= 998; ++f) run_title_frame();
  EXPECT_EQ(::nova::Title.caption_index, 0);
  run_title_frame();
  EXPECT_EQ(::nova::Title.caption_index, 1);
  EXPECT_EQ(::nova::Title.caption_clock, 0);
  // The last caption's last frame: the cycle starts again with the first.
  ::nova::Title = TitleState{1, 12, 750, 250};
  // Captions count from 0, so index 12 is the thirteenth and is followed by 0, not 13.
  run_title_frame();
  EXPECT_EQ(::nova::Title.caption_index, 0);
  EXPECT_EQ(::nova::Title.caption_clock, 0);
}

TEST_F(Title, PagesTurnOverCollectedIndicesAndWrap) {
  open_pages({2, 7, 19});
  ASSERT_EQ(Pages.page_index, 2);
  // From page 2, Right visits 7 and 19 and wraps to 2. Left then wraps to 19 and goes back through
  // 7 and 2 to 19, so both ends are crossed.
  const struct {
    Key key;
    int page;
  } steps[] = {{Key::Right, 7}, {Key::Right, 19}, {Key::Right, 2}, {Key::Left, 19},
               {Key::Left, 7},  {Key::Left, 2},   {Key::Left, 19}};
  for (const auto& s : steps) {
    tap(s.key);
    EXPECT_EQ(Pages.page_index, s.page);
    EXPECT_EQ(Pages.page_dirty, 0);  // loaded in the frame after the turn
  }
  // A held direction turns once.
  hold({Key::Right});
  for (int f = 0; f < 30; ++f) run_title_frame();
  // The steps ended on 19, so one turn to the right gives 2. A second turn during the 30 frames
  // would have shown 7.
  EXPECT_EQ(Pages.page_index, 2);
  EXPECT_EQ(title_counter, 0);
  EXPECT_EQ(picture_pages, 1);
}

TEST_F(Title, TheOnlyPageReloadsAndPagesPastFifteenAreBlack) {
  open_pages({18});
  ASSERT_EQ(Pages.page_index, 18);
  Surface* page = picture_surface(3);
  ASSERT_NE(page, nullptr);
  // A mark in the picture: it disappears only if the surface is really filled again.
  page->at(10, 10) = 0xFFFF;
  hold({Key::Left});
  run_title_frame();
  // With one page collected, the search for the next one comes back to the same index, and the
  // page is marked for loading all the same.
  EXPECT_EQ(Pages.page_index, 18);
  EXPECT_EQ(Pages.page_dirty, 1);
  hold({});
  run_title_frame();
  EXPECT_EQ(page->at(10, 10), 0);
  EXPECT_EQ(Pages.page_scrollable, 0);
}

TEST_F(Title, OnlyTheTallPageScrolls) {
  for (const int index : {4, 5}) {
    SetUp();
    open_pages({index});
    hold({Key::Down});
    for (int f = 0; f < 200; ++f) run_title_frame();
    // 200 frames are more than the 160 pixels of travel, so this also tests the stop at the
    // bottom. Going up, 20 frames take it from 160 to 140, one pixel a frame.
    EXPECT_EQ(Pages.page_scroll, index == 4 ? 160 : 0) << index;
    hold({Key::Up});
    for (int f = 0; f < 20; ++f) run_title_frame();
    EXPECT_EQ(Pages.page_scroll, index == 4 ? 140 : 0) << index;
    TearDown();
  }
}

TEST_F(Title, FireHeldFourFramesLeavesThePagesAtTheGameSpeed) {
  // Set before the pages open, so that the change to the wide window and back reaches the
  // backend's list of widths.
  DisplayMode = DISPLAY_WINDOWED;
  open_pages({3});
  // The pages run at 60 frames a second, so a frame lasts 48000 / 60 = 800 ticks.
  EXPECT_EQ(frame_period, 48000 / 60);
  EXPECT_EQ(visible_width(), 640);
  ASSERT_FALSE(fake->widths.empty());
  EXPECT_EQ(fake->widths.back(), 640);
  hold({Key::C});
  for (int f = 1; f <= 3; ++f) run_title_frame();
  EXPECT_EQ(picture_pages, 1);
  run_title_frame();
  EXPECT_EQ(picture_pages, 0);
  // Leaving sets the hold to 10, past the ninth frame that confirms, so the fire button that
  // closed the pages cannot start a game as well.
  EXPECT_EQ(fire_hold, 10);
  EXPECT_EQ(stick_hold, 10);
  EXPECT_EQ(frame_period, 48000 / frame_rate);
  EXPECT_EQ(fake->widths.back(), 320);
  // The fire still held does not start a game from the title.
  for (int f = 0; f < 20; ++f) run_title_frame();
  EXPECT_EQ(GameMode, MODE_TITLE);
}

}  // namespace
}  // namespace nova
