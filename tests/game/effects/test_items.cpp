// Items: drifting with the ground in the stage only, animation, leaving the area (and the boss
// item's rescue), and the clipped copies of the item and its bobbing marker.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/modes.h"
#include "game/effects/effects_ops.h"
#include "game/effects/sprite_drawing.h"
#include "render/display.h"
#include "support/world.h"

namespace nova {
namespace {

class Items : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_world(99);
    GameMode = MODE_PLAY;
    FrameCounters.cycle26 = 5;
  }
  void TearDown() override { Display = DisplayObjects{}; }

  static Enemy& place(int slot, float x, float y, int param = 3) {
    Enemy& e = Item[slot];
    e = Enemy{};
    e.active = 1;
    e.x = x;
    e.y = y;
    e.param = param;
    e.aux = 999.0f;
    return e;
  }
  // Every sprite pixel tells where it came from (unique over 512 x 128, never black).
  static std::uint16_t sheet_pixel(int x, int y) {
    return static_cast<std::uint16_t>((((y & 0x7F) << 9) | (x & 0x1FF)) + 1);
  }
  static void make_surfaces() {
    Display.back_buffer.emplace(320, 480);
    Surface& sheet = Display.pictures[SPRITE_PICTURE].emplace(320, 480);
    for (int y = 0; y < sheet.height; ++y)
      for (int x = 0; x < sheet.width; ++x) sheet.at(x, y) = sheet_pixel(x, y);
  }
  // The 16-wide rectangle at (dx, dy) of the back buffer holds the sheet's from (sx, sy).
  static void expect_copied(int dx, int dy, int sx, int sy, int w, int h) {
    const Surface& back = *Display.back_buffer;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(back.at(dx + x, dy + y), sheet_pixel(sx + x, sy + y)) << x << "," << y;
  }
};

TEST_F(Items, ItemsRideTheGroundOnlyInTheStageWithTheShipAlive) {
  struct Case {
    const char* name;
    int life, boss;
    float dy;
  } cases[] = {{"stage", 10, 0, 1.8f + 0.25f}, {"ship lost", 0, 0, 0.25f}, {"boss phase", 10, 1, 0.25f}};
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    Player.life = c.life;
    boss_phase = c.boss;
    Enemy& e = place(7, 100, 200);
    e.vx = -0.5f;
    e.vy = 0.25f;
    e.age = -3;
    update_draw_items();
    EXPECT_FLOAT_EQ(e.x, 99.5f);
    EXPECT_FLOAT_EQ(e.y, 200 + c.dy);
    EXPECT_EQ(e.age, -2);
  }
}

TEST_F(Items, TheFrameStepsOnTheTwentySixFrameCycle) {
  Enemy& e = place(0, 100, 200);
  e.frame = 3;
  update_draw_items();
  EXPECT_EQ(e.frame, 3);
  FrameCounters.cycle26 = 0;
  update_draw_items();
  EXPECT_EQ(e.frame, 0);
  update_draw_items();
  EXPECT_EQ(e.frame, 1);
}

TEST_F(Items, ItemsLeavingTheAreaAreFreedAndTheBossItemFailsTheRescue) {
  struct Case {
    const char* name;
    float x, y;
    int param;
    double ending_clock;
    int active, rescue;
  } cases[] = {
      {"left limit", -40, 100, 3, 0, 1, 1},
      {"past the left", -40.5f, 100, 3, 0, 0, 1},
      {"right limit", 360, 100, 3, 0, 1, 1},
      {"past the right", 360.5f, 100, 3, 0, 0, 1},
      {"past the top", 100, -40.5f, 3, 0, 0, 1},
      {"bottom limit", 100, 520, 3, 0, 1, 1},
      {"past the bottom", 100, 520.5f, 3, 0, 0, 1},
      {"boss item before its drop", 100, 520.5f, 0, 899, 0, 1},
      {"boss item after its drop", 100, 520.5f, 0, 900, 0, 0},
      {"another kind after the drop", 100, 520.5f, 5, 900, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    Player.life = 0;  // no scroll: the item stays where it is put
    EndingClock = c.ending_clock;
    Enemy& e = place(2, c.x, c.y, c.param);
    update_draw_items();
    EXPECT_EQ(e.active, c.active);
    EXPECT_EQ(RescueState, c.rescue);
  }
}

// The item's cell at its kind and frame, centred on it; the marker 16 px higher, 32 wide, two
// pixels higher still while cycle51 is below 25, and only for a young item with a marker.
TEST_F(Items, TheItemShowsItsCellAndTheBobbingMarker) {
  struct Case {
    const char* name;
    int age, cycle51;
    float aux;
    int marker_top;  // -1: no marker drawn
  } cases[] = {
      {"bobbing up", 0, 24, 1, 90 - 24 - 2}, {"bobbing down", 749, 25, 1, 90 - 24}, {"too old", 750, 0, 1, -1},
      {"not yet placed", -1, 0, 1, -1},      {"no marker", 10, 0, 999, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    make_surfaces();
    SCOPED_TRACE(c.name);
    FrameCounters.cycle51 = c.cycle51;
    Player.life = 0;  // no scroll: the item stays where it is put
    Enemy& e = place(0, 120.5f, 90.5f, 4);
    e.frame = 2;  // kind 4's short cell: 224, 48 .. 240, 60
    e.age = c.age - 1;
    e.aux = c.aux;
    update_draw_items();
    expect_copied(112, 82, 224, 48, 16, 12);
    EXPECT_EQ(Display.back_buffer->at(112, 94), 0);  // only twelve rows
    if (c.marker_top >= 0) {
      expect_copied(104, c.marker_top, 288, 16, 32, 16);
    } else {
      EXPECT_EQ(Display.back_buffer->at(104, 66), 0);
      EXPECT_EQ(Display.back_buffer->at(104, 64), 0);
    }
  }
}

TEST_F(Items, AnItemAtTheEdgeIsCutInPlace) {
  make_surfaces();
  Player.life = 0;
  Enemy& e = place(0, 2.0f, 470.0f, 1);  // kind 1 frame 0: 128, 32; rows 462..478, cols -6..10
  e.aux = 2;
  e.age = 10;
  update_draw_items();
  expect_copied(0, 462, 134, 32, 10, 16);
  // The marker: cols -14..18, rows 446 - 2 .. 462 - 2 with cycle51 0.
  expect_copied(0, 444, 302, 32, 18, 16);
  // Far outside: nothing drawn and nothing out of bounds.
  Enemy& gone = place(1, -30.0f, -30.0f, 14);
  gone.age = 5;
  gone.aux = 9;
  update_draw_items();
  EXPECT_EQ(gone.active, 1);
}

}  // namespace
}  // namespace nova
