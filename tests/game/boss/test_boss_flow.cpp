// The boss phase's flow: what the entry resets, the ground's scroll, the countdown's slide, the
// rescue after the fall, and the delivered items thrown back for life.
#include <gtest/gtest.h>

#include "audio/music.h"
#include "boss_world.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/released_items.h"

namespace nova {
namespace {

// SetUp leaves the boss phase already entered, by way of the real entry code and with no music
// started. Tests then set the few values they need and call single steps of the phase.
class BossFlow : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_boss_world(); }
};

TEST_F(BossFlow, EntryResetsThePhaseAndEmptiesItsPools) {
  // Replaces the world from SetUp by one that has not entered the phase, so the entry can be
  // tested on leftovers from a stage.
  test::reset_world(7);
  GameMode = MODE_PLAY;
  // What a stage leaves behind.
  LossTimer = 12;
  Player.zoom = 5;
  Player.x = 30;
  Hand.kills = 4;
  BossPhaseCounter = 77;
  RescueState = 0;
  Item[3].active = 1;
  Spinner[19].active = 1;
  Smoke[0].active = 1;
  LargeExplosion[9].active = 1;
  // Slot 79 is the pool's last; high slots are used in several pools so that clearing only the
  // first few would be noticed.
  ReleasedItem[79].active = 1;
  ChargeFlash[99].active = 1;
  Drone[0].active = 1;
  BossArm[1].swing_angle_rate = 3;
  BossArm[0].ring[7].tip.x = 9;
  // The entry does not simply fill this record with zeros: sx goes back to 0 but rhw has to become
  // 1, so it starts from the wrong value here.
  RibbonStrip[11].rhw = 0;
  RibbonStrip[11].sx = 4;
  Scroll.accumulator = 0.7f;
  Scroll.offset = 468;  // where an unbroken stage leaves its last page at the switch
  attract_demo = 1;
  enter_boss_phase();

  EXPECT_EQ(boss_phase, 1);
  EXPECT_EQ(BossTimer, 18000);
  EXPECT_EQ(BossPhaseCounter, 0);
  EXPECT_EQ(RescueState, 1);
  EXPECT_EQ(LossTimer, 0);
  EXPECT_EQ(ScrollSpeed, 0.1f);
  // Only the fraction of a pixel is dropped. The whole offset stays, since resetting it would make
  // the ground jump at the switch.
  EXPECT_EQ(Scroll.accumulator, 0);
  EXPECT_EQ(Scroll.offset, 468);  // the ground goes on from the stage's offset
  EXPECT_EQ(Player.controls_enabled, 1);
  EXPECT_EQ(Player.x, 160);
  EXPECT_EQ(Player.y, 400);
  EXPECT_EQ(Player.zoom, 0);
  EXPECT_EQ(Hand.y, 600);
  EXPECT_EQ(Hand.kills, 0);
  EXPECT_EQ(Boss.x, 50);
  EXPECT_EQ(Boss.draw_y, 580);
  EXPECT_EQ(Boss.hit_points, 4900);
  EXPECT_EQ(Boss.fade, 255);
  EXPECT_EQ(Boss.core_y, 596);
  EXPECT_EQ(BossArm[0].angle, 65);
  EXPECT_EQ(BossArm[1].angle, 295);
  EXPECT_EQ(BossArm[1].bend, 180);
  EXPECT_EQ(BossArm[1].hit_points, 3800);
  EXPECT_EQ(BossArm[1].swing_angle_rate, 0);
  EXPECT_EQ(BossArm[0].ring_index, 99);
  EXPECT_EQ(BossArm[0].ring[7].tip.x, 0);
  EXPECT_EQ(RibbonStrip[11].sx, 0);
  EXPECT_EQ(RibbonStrip[11].rhw, 1);
  EXPECT_EQ(BossScene.carrier_y, 100);
  EXPECT_EQ(BossScene.timer_display_x, -160);
  EXPECT_EQ(test::active_count(Item), 0);
  EXPECT_EQ(test::active_count(Spinner), 0);
  EXPECT_EQ(test::active_count(Smoke), 0);
  EXPECT_EQ(test::active_count(LargeExplosion), 0);
  EXPECT_EQ(test::active_count(ReleasedItem), 0);
  EXPECT_EQ(test::active_count(ChargeFlash), 0);
  EXPECT_EQ(test::active_count(Drone), 0);
}

TEST_F(BossFlow, TheBossMusicStartsExceptInTheDemo) {
  // Closes whatever is open, so that the 0 below shows the demo's entry started nothing.
  stop_music();
  attract_demo = 1;
  enter_boss_phase();
  EXPECT_EQ(music_open, 0);
  attract_demo = 0;
  enter_boss_phase();
  EXPECT_EQ(music_open, 1);
  // The music would otherwise stay open into later tests.
  stop_music();
}

TEST_F(BossFlow, GroundScrollsWholePixelsAndWrapsAbove479) {
  Scroll.offset = 0;
  ScrollSpeed = 2.5f;
  Scroll.scrolled = 0;
  // A speed of 2.5 moves the ground by 2 whole pixels and keeps 0.5 in the accumulator.
  scroll_boss_background();
  EXPECT_EQ(Scroll.offset, 2);
  EXPECT_FLOAT_EQ(Scroll.accumulator, 0.5f);
  EXPECT_EQ(Scroll.scrolled, 1);
  // The kept 0.5 and the new 2.5 make 3 pixels, so the offset goes from 2 to 5 and nothing is left
  // over.
  scroll_boss_background();
  EXPECT_EQ(Scroll.offset, 5);
  Scroll.offset = 478;
  // Again 2 whole pixels: 478 becomes 480, which wraps to 0.
  scroll_boss_background();
  EXPECT_EQ(Scroll.offset, 0);  // 480 is past the picture
  // At the entry speed one pixel takes ten frames.
  ScrollSpeed = 0.1f;
  Scroll.accumulator = 0;
  for (int n = 0; n < 100; ++n) scroll_boss_background();
  // 0.1 has no exact float form, so the sum may cross a whole pixel one call early or late; hence
  // the margin of 1.
  EXPECT_NEAR(Scroll.offset, 10, 1);
}

TEST_F(BossFlow, CountdownSlidesInAfter1200FramesWhileShipAndBossLive) {
  // The countdown starts at 18000, so 16800 is exactly 1200 frames in, one too early for the
  // slide.
  BossTimer = 16800;
  draw_boss_timer();
  EXPECT_EQ(BossScene.timer_display_x, -160);
  BossTimer = 16799;
  // The time is now right but the ship is dead, so this call tests the life condition alone.
  Player.life = 0;
  draw_boss_timer();
  EXPECT_EQ(BossScene.timer_display_x, -160);
  Player.life = 10;
  int frames = 0;
  while (BossScene.timer_display_x < 0) {
    draw_boss_timer();
    ++frames;
  }
  // 160 pixels in 200 calls is 0.8 a call.
  EXPECT_EQ(frames, 200);
  draw_boss_timer();
  EXPECT_GE(BossScene.timer_display_x, 0);
  // One more call after arrival must not add another 0.8, so the display rests less than one step
  // past 0.
  EXPECT_LT(BossScene.timer_display_x, 0.8f);
}

TEST_F(BossFlow, CarrierDropsTheBossItemAt900OverWhateverSlot0Held) {
  Item[0].active = 1;
  Item[0].param = 7;
  Item[0].turn = 3;
  // At 399 the carrier does not move yet; at 899 a call lowers it by 0.1.
  EndingClock = 399;
  run_rescue_sequence();
  EXPECT_EQ(BossScene.carrier_y, 100);
  EndingClock = 899;
  run_rescue_sequence();
  EXPECT_FLOAT_EQ(BossScene.carrier_y, 100.1f);
  // The old item in slot 0 is left alone until the frame of the drop.
  EXPECT_EQ(Item[0].param, 7);
  EndingClock = 900;
  run_rescue_sequence();
  const Enemy& it = Item[0];
  EXPECT_EQ(it.active, 1);
  EXPECT_EQ(it.param, 0);
  // turn was 3 before the drop. Its return to 0 shows that the whole record is replaced, so
  // nothing of the old item carries over.
  EXPECT_EQ(it.turn, 0);
  EXPECT_EQ(it.score, 5000);
  EXPECT_EQ(it.aux, 999);
  // The item appears 24 below the carrier's height before that frame's own step. The step then
  // brings the carrier to 100.2, the value it still has at 1100.
  EXPECT_FLOAT_EQ(it.y, 100.1f + 24);
  EXPECT_EQ(it.x, 160);
  EndingClock = 1100;
  run_rescue_sequence();
  EXPECT_FLOAT_EQ(BossScene.carrier_y, 100.2f);  // the carrier is gone
}

TEST_F(BossFlow, ADeliveredBossItemSendsTheShipOffTheTop) {
  RescueState = 3;
  EndingClock = 400;
  Player.y = -199;
  run_rescue_sequence();
  EXPECT_EQ(Player.controls_enabled, 0);
  // The ship climbs 2 pixels a call, from -199 to -201. Being off the top by then, it stays there
  // in the second call.
  EXPECT_EQ(Player.y, -201);
  run_rescue_sequence();
  EXPECT_EQ(Player.y, -201);
}

class ReleasedItems : public BossFlow {
 protected:
  static void hold_release_buttons() { ControlWord.hand_down = ControlWord.hand = ControlWord.bomb = 1; }
};

// Five items at life 1: a life unit after the third, five main sprites (kinds 4..5 for items of
// cargo kind 1, 0..3 otherwise) and one or two small ones each.
TEST_F(ReleasedItems, FiveDeliveredItemsGiveOneLifeUnitAndTheirSprites) {
  // Kinds 1 and others alternate, so a sprite matched to the wrong item would show up in the kind
  // check below.
  const int cargo[5] = {1, 2, 1, 3, 1};
  for (int i = 0; i < 5; ++i) DeliveredItems[i] = cargo[i];
  Player.life = 1;
  Player.deliveries = 5;
  hold_release_buttons();
  // Pass 0 is the one that releases; pass 1 leaves the delivered items alone.
  release_delivered_items(0);
  // Life goes from 1 to 2 at the third item, and the fourth and fifth add nothing more.
  EXPECT_EQ(Player.life, 2);
  EXPECT_EQ(Player.deliveries, 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(DeliveredItems[i], 0);
    ASSERT_EQ(ReleasedItem[i].active, 1);
    const int kind = ReleasedItem[i].kind;
    if (cargo[i] == 1) {
      EXPECT_TRUE(kind == 4 || kind == 5) << kind;
    } else {
      EXPECT_TRUE(kind >= 0 && kind <= 3) << kind;
    }
  }
  int small = 0;
  // Small sprites have slots 30 to 79 to themselves, while the five main ones took slots 0 to 4.
  for (int i = 30; i < 80; ++i) {
    if (!ReleasedItem[i].active) continue;
    ++small;
    EXPECT_GE(ReleasedItem[i].kind, 6);
  }
  EXPECT_GE(small, 5);
  EXPECT_LE(small, 10);
  // The total over the whole pool shows that nothing was put into slots 5 to 29.
  EXPECT_EQ(test::active_count(ReleasedItem), 5 + small);
}

TEST_F(ReleasedItems, NothingIsReleasedUnlessEveryConditionHolds) {
  struct Case {
    int life, bomb_active, boss_hp, hand_button, pass;
  };
  const Case cases[] = {
      {2, 0, 4900, 1, 0}, {1, 1, 4900, 1, 0}, {1, 0, 0, 1, 0}, {1, 0, 4900, 0, 0}, {1, 0, 4900, 1, 1}};
  for (const Case& c : cases) {
    test::reset_boss_world();
    DeliveredItems[0] = 2;
    Player.life = c.life;
    Bomb.active = c.bomb_active;
    Boss.hit_points = c.boss_hp;
    hold_release_buttons();
    ControlWord.hand = c.hand_button;
    const std::uint32_t state = random_state();
    release_delivered_items(c.pass);
    EXPECT_EQ(DeliveredItems[0], 2) << c.life << c.bomb_active << c.boss_hp << c.hand_button;
    EXPECT_EQ(test::draws_since(state), 0);
  }
}

// Both passes age a sprite; only the first moves it, so it lives at most 400 frames.
TEST_F(ReleasedItems, SpritesAgeInBothPassesAndMoveInTheFirst) {
  ReleasedItemRecord& r = ReleasedItem[0];
  r.active = 1;
  r.x = 100;
  r.y = 300;
  r.vx = 1;
  r.vy = -0.5f;
  r.z = 0;
  // Pass 1 comes first, on its own, to show that age goes up while x stays at 100.
  release_delivered_items(1);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.age, 1);
  release_delivered_items(0);
  EXPECT_EQ(r.x, 101);
  EXPECT_EQ(r.age, 2);
  // The downward pull depends on the sprite's kind values in the record; here it adds 8 * 0.0009,
  // so vy goes from -0.5 to -0.4928.
  EXPECT_FLOAT_EQ(r.vy, static_cast<float>(-0.5 + 8 * 0.0009));
  // The sprite is held in place so that only its age can end it, not its leaving the screen.
  r.vx = r.vy = r.dz = 0;
  r.x = 100;
  r.y = 300;
  // The two calls above already count as frame 1 and brought the age to 2. After frame n the age
  // is 2n, so it is 800 after frame 400.
  int frames = 1;
  while (r.active) {
    release_delivered_items(0);
    release_delivered_items(1);
    // The pass that moves the sprite also adds to vy, so it is cleared each frame to keep the
    // sprite from drifting down.
    r.vy = 0;
    ++frames;
  }
  EXPECT_EQ(frames, 401);  // age 801 is reached in the first pass of frame 401
}

}  // namespace
}  // namespace nova
