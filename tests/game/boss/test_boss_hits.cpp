// The boss phase's damage checks: when the boss can be hurt and touched, the hit boxes, what
// shots, the bomb and the hand do to the body, the arms, the drones, the items and the
// projectiles, the scores of the body and the arms, the ship's contact, and the boss item in
// the hand.
#include <gtest/gtest.h>

#include "audio/sound.h"
#include "boss_fight_world.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/player_world.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "input/controls.h"
#include "render/draw.h"

namespace nova {
namespace {

using test::active_count;

using Check = void (*)();

class BossHits : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_boss_world();
    test::place_boss(160.7f, 100.2f, 4385);  // body box 96..224 x 68..132
    // Both arms out of everyone's way unless a test moves them.
    park_arm(BOSS_ARM_LEFT, -300, 900);
    park_arm(BOSS_ARM_RIGHT, 600, 900);
  }

  // The arm's forearm centre at about (elbow x + 64, elbow y): angle 90 points right.
  static void park_arm(int i, float elbow_x, float elbow_y) {
    BossArm[i].elbow = {elbow_x, elbow_y};
    BossArm[i].angle = 90;
  }

  static SubShot& side_shot(int k, float x, float y) {
    PlayerShot[k].live = 1;
    PlayerShot[k].left = {1, x, y};
    return PlayerShot[k].left;
  }
  static SubShot& centre_shot(int k, float x, float y) {
    PlayerShot[k].live = 1;
    PlayerShot[k].centre = {1, x, y};
    return PlayerShot[k].centre;
  }

  // The bomb's column around (x, y): the body 20 x 40 wide, the strike 80 x 40.
  static void bomb_at(float x, float y) {
    Bomb.active = 1;
    Bomb.corner = {{{x - 10, y - 20}, {x + 10, y - 20}, {x + 10, y + 20}, {x - 10, y + 20}}};
    FrameCounters.cycle6 = 0;
  }

  // The hand flying out at timer t over (x, y), on a frame the punch lands.
  static void hand_at(float x, float y, int t) {
    Hand.x = x;
    Hand.y = y;
    Hand.timer = t;
    Hand.angle = 45;
    FrameCounters.cycle6 = 1;
  }

  static Enemy& drone_at(int slot, float x, float y, int hp) {
    Enemy& d = Drone[slot];
    d = Enemy{};
    d.active = 1;
    d.x = x;
    d.y = y;
    d.hit_points = hp;
    d.score = 200;
    return d;
  }

  static Enemy& item_at(int slot, float x, float y, int param) {
    Enemy& it = Item[slot];
    it = Enemy{};
    it.active = 1;
    it.x = x;
    it.y = y;
    it.hit_points = 1;
    it.param = param;
    it.score = param == 0 ? 5000 : 300;
    return it;
  }
};

// Before boss-phase frame 4385 shots pass through the body (they fly on); from it they hit.
TEST_F(BossHits, ShotsHurtTheBodyOnlyOnceItIsInReach) {
  for (double t : {4384.0, 4385.0, 9000.0}) {
    SetUp();
    BossPhaseCounter = t;
    const SubShot& s = centre_shot(0, 160, 100);
    shots_strike_boss();
    const bool hit = t >= 4385;
    EXPECT_EQ(s.on, hit ? 0 : 1) << t;
    EXPECT_EQ(Boss.hit_points, hit ? 4894 : 4900) << t;
    EXPECT_EQ(Boss.flash, hit ? 2 : 0) << t;
  }
}

// The body's box is the truncated top centre -64..+64 by -32..+32; an arm's is the 64 x 64
// square around the point 64 pixels along its forearm. A side shot's box is its centre +- 4.
TEST_F(BossHits, BodyAndArmBoxEdges) {
  struct Case {
    const char* name;
    float x, y;
    bool body, arm;
  } const cases[] = {
      {"body, left edge", 93, 100, true, false},      {"body, left miss", 92.9f, 100, false, false},
      {"body, right edge", 227.9f, 100, true, false}, {"body, right miss", 228, 100, false, false},
      {"body, top edge", 160, 65, true, false},       {"body, bottom miss", 160, 136, false, false},
      {"arm, right edge", 199.9f, 300, false, true},  {"arm, right miss", 200, 300, false, false},
      {"arm, top edge", 164, 265, false, true},       {"arm, top miss", 164, 264.9f, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    park_arm(BOSS_ARM_LEFT, 100.5f, 300.5f);  // centre (164, 300): box 132..196 x 268..332
    side_shot(0, c.x, c.y);
    shots_strike_boss();
    EXPECT_EQ(Boss.hit_points, c.body ? 4897 : 4900) << c.name;
    EXPECT_EQ(BossArm[BOSS_ARM_LEFT].hit_points, c.arm ? 3797 : 3800) << c.name;
    EXPECT_EQ(BossArm[BOSS_ARM_LEFT].flash, c.arm ? 2 : 0) << c.name;
  }
}

// Whichever weapon destroys the body: both arms go with it, 20000 points and 1000 for every
// life unit above the first, and nothing after the body is tested in that frame.
TEST_F(BossHits, DestroyingTheBodyPaysAndTakesBothArms) {
  struct Weapon {
    const char* name;
    Check check;
  } const weapons[] = {
      {"shots", shots_strike_boss}, {"bomb", bomb_strike_boss_phase}, {"hand", hand_strike_boss_phase}};
  for (const Weapon& w : weapons) {
    for (int life : {10, 4, 1}) {
      SetUp();
      SCOPED_TRACE(w.name);
      Player.life = life;
      Boss.hit_points = 1;
      park_arm(BOSS_ARM_LEFT, 116, 150);  // below the body, in the bomb's and the hand's reach
      centre_shot(0, 160, 100);
      const SubShot& arm_shot = centre_shot(1, 180, 160);
      bomb_at(160, 120);
      hand_at(160, 120, 10);
      const RoundBulletRecord bullet{1, 0, 0, 160, 120, 0};
      RoundBullet[0] = bullet;
      w.check();
      EXPECT_LE(Boss.hit_points, 0);
      EXPECT_EQ(Score, 20000 + (life - 1) * 1000) << life;
      EXPECT_EQ(BossArm[BOSS_ARM_LEFT].hit_points, 0);
      EXPECT_EQ(BossArm[BOSS_ARM_RIGHT].hit_points, 0);
      EXPECT_EQ(BossArm[BOSS_ARM_LEFT].flash, 0);
      if (w.check == shots_strike_boss) {
        EXPECT_EQ(arm_shot.on, 1);
      }
      EXPECT_EQ(RoundBullet[0].active, 1);  // the bomb's wipe never came
    }
  }
}

// An arm pays 15000; the shots and the hand shake the boss for 15 frames, the bomb for 30.
TEST_F(BossHits, DestroyingAnArmPays15000) {
  struct Weapon {
    const char* name;
    Check check;
    int shake;
  } const weapons[] = {
      {"shots", shots_strike_boss, 15}, {"bomb", bomb_strike_boss_phase, 30}, {"hand", hand_strike_boss_phase, 15}};
  for (const Weapon& w : weapons) {
    SetUp();
    SCOPED_TRACE(w.name);
    BossArm[BOSS_ARM_LEFT].hit_points = 1;
    park_arm(BOSS_ARM_LEFT, 60, 300);  // centre (124, 300), clear of the body
    centre_shot(0, 124, 300);
    bomb_at(124, 300);
    hand_at(124, 300, 10);
    w.check();
    EXPECT_LE(BossArm[BOSS_ARM_LEFT].hit_points, 0);
    EXPECT_EQ(BossArm[BOSS_ARM_LEFT].flash, 2);
    EXPECT_EQ(Score, 15000);
    EXPECT_EQ(Boss.shake, w.shake);
    EXPECT_EQ(Boss.hit_points, 4900);
    EXPECT_EQ(BossArm[BOSS_ARM_RIGHT].hit_points, 3800);
  }
}

// 24 right after the throw, falling to 0 in the last four frames of the flight, where the
// punch still flashes the body, throws sparks, shakes and sounds. It lands only while the hand
// flies out and on two frames of every six.
TEST_F(BossHits, HandDamageFallsWithTheFlight) {
  struct Case {
    int timer, cycle6;
    int damage;  // -1: no punch at all
  } const cases[] = {{1, 0, 24},  {2, 1, 24},   {50, 0, 12}, {96, 0, 1}, {97, 0, 0},
                     {100, 1, 0}, {101, 0, -1}, {0, 0, -1},  {10, 2, -1}};
  for (const Case& c : cases) {
    SetUp();
    hand_at(160, 100, c.timer);
    FrameCounters.cycle6 = c.cycle6;
    hand_strike_boss_phase();
    const bool punched = c.damage >= 0;
    EXPECT_EQ(Boss.hit_points, 4900 - (punched ? c.damage : 0)) << c.timer;
    EXPECT_EQ(Boss.flash, punched ? 2 : 0) << c.timer;
    EXPECT_EQ(Boss.shake, punched ? 15 : 0) << c.timer;
    EXPECT_EQ(active_count(Spark), punched ? 16 : 0) << c.timer;
  }
}

// Drones can be punched from the start of the phase; a drone left without hit points is
// destroyed whether the hand touched it or not, and hand kills count for the chain.
TEST_F(BossHits, HandKillsOfDronesCountForTheChain) {
  BossPhaseCounter = 100;
  hand_at(160, 300, 10);  // damage 22
  drone_at(0, 170, 305, 1);
  Enemy& tough = drone_at(1, 150, 290, 30);
  drone_at(2, 20, 20, 0);  // untouched, already spent
  Hand.kills = 1;
  hand_strike_boss_phase();
  EXPECT_EQ(Drone[0].active, 0);
  EXPECT_EQ(Drone[2].active, 0);
  EXPECT_EQ(tough.hit_points, 8);
  EXPECT_EQ(tough.flash, 1);
  EXPECT_EQ(Hand.kills, 3);
  EXPECT_EQ(Hand.kill_value, 400);
  EXPECT_EQ(Score, 400);
  EXPECT_EQ(active_count(Explosion), 2);
  EXPECT_EQ(Explosion[0].size, 15);
  EXPECT_EQ(active_count(Spark), 32);  // a fan for each kill
  EXPECT_EQ(Boss.hit_points, 4900);    // out of reach before 4385
}

TEST_F(BossHits, ShotsDestroyDronesAndCrossBullets) {
  BossPhaseCounter = 100;
  Enemy& d = drone_at(3, 100, 300, 9);
  centre_shot(0, 100, 300);
  damage_drones_by_shots();
  EXPECT_EQ(d.hit_points, 3);
  EXPECT_EQ(d.flash, 1);
  centre_shot(0, 100, 300);
  damage_drones_by_shots();
  EXPECT_EQ(d.active, 0);
  EXPECT_EQ(d.flash, 0);
  EXPECT_EQ(Score, 200);
  EXPECT_EQ(Explosion[0].size, 30);

  CrossBullet[5] = {1, 0, 0, 50, 60, 0, 4};
  side_shot(0, 50, 60);
  damage_cross_bullets_by_shots();
  EXPECT_EQ(CrossBullet[5].hit_points, 1);
  side_shot(0, 53.9f, 63.9f);  // box edges: the bullet's 46..54, the shot's 49..57
  damage_cross_bullets_by_shots();
  EXPECT_EQ(CrossBullet[5].active, 0);
  EXPECT_EQ(Score, 200);  // no points for a cross bullet

  Player.life = 0;
  drone_at(3, 100, 300, 1);
  centre_shot(0, 100, 300);
  damage_drones_by_shots();
  EXPECT_EQ(Drone[3].active, 1);
}

// The bomb works on the drones from the start; once the boss is in reach it also hurts the
// body, the arms and the items (the boss item's loss fails the rescue) and wipes out the enemy
// projectiles for one point each. It strikes on two frames of every six.
TEST_F(BossHits, BombColumnInTheBossPhase) {
  struct Case {
    double t;
    int cycle6;
    bool strikes, in_reach;
  } const cases[] = {{100, 0, true, false}, {4385, 1, true, true}, {4385, 2, false, false}};
  for (const Case& c : cases) {
    SetUp();
    BossPhaseCounter = c.t;
    bomb_at(160, 100);  // strike 120..200 x 80..120
    FrameCounters.cycle6 = c.cycle6;
    Enemy& drone = drone_at(0, 160, 100, 15);
    item_at(0, 190, 85, 3);
    item_at(1, 130, 115, 0);
    RoundBullet[0] = {1, 0, 0, 160, 100, 0};
    KindBullet[2] = {1, 0, 0, 123.9f, 100, 0, 2, 1};  // box 119..127 reaches in
    BossBeam[0] = {1, 0.7f, 160, 114.9f, 300, 100};   // box 119..295
    BossBeam[1] = {1, 0.7f, 160, 115, 300, 100};      // box 120..295: outside
    Seeker[0] = {1, 205, 100};
    CrossBullet[9] = {1, 0, 0, 160, 100, 0, 4};
    RoundBullet[1] = {1, 0, 0, 160, 300, 0};
    HomingMissile[3] = {1, 160, 100};
    bomb_strike_boss_phase();
    SCOPED_TRACE(c.t);
    EXPECT_EQ(drone.hit_points, c.strikes ? 6 : 15);
    EXPECT_EQ(drone.flash, c.strikes ? 1 : 0);
    EXPECT_EQ(Boss.hit_points, c.in_reach ? 4891 : 4900);
    EXPECT_EQ(Boss.flash, c.in_reach ? 2 : 0);
    EXPECT_EQ(Item[0].active + Item[1].active, c.in_reach ? 0 : 2);
    EXPECT_EQ(RescueState, c.in_reach ? 0 : 1);
    EXPECT_EQ(active_count(ItemBurst), c.in_reach ? 2 : 0);
    EXPECT_EQ(RoundBullet[0].active + KindBullet[2].active + HomingMissile[3].active + BossBeam[0].active +
                  Seeker[0].active + CrossBullet[9].active,
              c.in_reach ? 0 : 6);
    EXPECT_EQ(BossBeam[1].active + RoundBullet[1].active, 2);
    EXPECT_EQ(Score, c.in_reach ? 6 : 0);  // items give nothing in the boss phase
  }
}

TEST_F(BossHits, BombDestroysOnlyTheItemsItEmpties) {
  bomb_at(160, 100);
  item_at(4, 160, 100, 0).hit_points = 20;
  item_at(5, 20, 400, 7).hit_points = 0;  // spent, outside: destroyed all the same
  bomb_strike_boss_phase();
  EXPECT_EQ(Item[4].hit_points, 11);
  EXPECT_EQ(Item[4].flash, 1);
  EXPECT_EQ(Item[5].active, 0);
  EXPECT_EQ(RescueState, 1);
}

// The ship meets the body or a living arm from frame 4500 on, unless it is hurt or a bomb runs.
TEST_F(BossHits, ShipTouchesTheBossFromFrame4500) {
  struct Case {
    const char* name;
    double t;
    float ship_x, ship_y;
    int hurt, bomb, boss_hp, arm_hp;
    bool hit;
  } const cases[] = {
      {"body", 4500, 160, 135.9f, 0, 0, 4900, 3800, true},
      {"below the body", 4500, 160, 138, 0, 0, 4900, 3800, false},
      {"too early", 4499, 160, 120, 0, 0, 4900, 3800, false},
      {"hurt", 4500, 160, 120, 1, 0, 4900, 3800, false},
      {"bomb", 4500, 160, 120, 0, 1, 4900, 3800, false},
      {"boss destroyed", 4500, 160, 120, 0, 0, 0, 0, false},
      {"living arm", 4500, 124, 300, 0, 0, 4900, 3800, true},
      {"destroyed arm", 4500, 124, 300, 0, 0, 4900, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    BossPhaseCounter = c.t;
    park_arm(BOSS_ARM_LEFT, 60, 300);  // box 92..156 x 268..332
    BossArm[BOSS_ARM_LEFT].hit_points = c.arm_hp;
    Boss.hit_points = c.boss_hp;
    Player.x = c.ship_x;
    Player.y = c.ship_y;
    Player.hurt = c.hurt;
    Bomb.active = c.bomb;
    collide_player_with_boss();
    EXPECT_EQ(Player.life, c.hit ? 7 : 10) << c.name;
    EXPECT_EQ(Player.hurt, c.hit ? 1 : c.hurt) << c.name;
  }
  SetUp();
  Player.life = 3;
  Player.x = 160;
  Player.y = 100;
  BossPhaseCounter = 4500;
  collide_player_with_boss();
  EXPECT_EQ(Player.life, 0);
  EXPECT_EQ(Player.hurt, 0);
  EXPECT_GT(active_count(Debris), 0);
}

class BossItem : public BossHits {
 protected:
  void SetUp() override {
    BossHits::SetUp();
    Boss.hit_points = 0;
    EndingClock = 500;
    hand_at(160, 200, 50);
  }
};

// After the boss has sunk the hand grabs the first item under its 40 x 40 grab box; the boss
// item becomes the first rare item in the hand.
TEST_F(BossItem, HandGrabsTheBossItem) {
  struct Case {
    const char* name;
    double ending_clock;
    int timer, holding, cargo;
    float dx;
    bool grabbed;
  } const cases[] = {
      {"in reach", 500, 50, 0, 0, 27.9f, true},     {"box edge", 500, 50, 0, 0, 28, false},
      {"too early", 499, 50, 0, 0, 0, false},       {"hand coming home", 500, 101, 0, 0, 0, false},
      {"already holding", 500, 50, 1, 0, 0, false}, {"carrying", 500, 50, 0, 2, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    EndingClock = c.ending_clock;
    Hand.timer = c.timer;
    Hand.holding = c.holding;
    Hand.cargo = c.cargo;
    Hand.cargo_slot = 4;
    const Enemy& item = item_at(0, 160 + c.dx, 200, 0);
    hand_grab_boss_item();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(item.active, c.grabbed ? 0 : 1);
    EXPECT_EQ(Score, c.grabbed ? 5000 : 0);
    EXPECT_EQ(RareItems[0], c.grabbed ? 1 : 0);
    EXPECT_EQ(Hand.cargo, c.grabbed ? 3 : c.cargo);
    EXPECT_EQ(Hand.cargo_slot, c.grabbed ? 0 : 4);
    EXPECT_EQ(Hand.holding, c.grabbed ? 1 : c.holding);
  }
}

// Any other item is grabbed for its points only, and the first one found is the one taken.
TEST_F(BossItem, OtherItemsGivePointsOnly) {
  item_at(2, 165, 205, 5);
  item_at(3, 160, 200, 0);
  hand_grab_boss_item();
  EXPECT_EQ(Item[2].active, 0);
  EXPECT_EQ(Item[3].active, 1);
  EXPECT_EQ(Score, 300);
  EXPECT_EQ(Hand.holding, 1);
  EXPECT_EQ(Hand.cargo, 0);
  EXPECT_EQ(RareItems[0], 0);
}

// The carried item shows over the ship; eating it gives a life unit (up to 10) and fails the
// rescue.
TEST_F(BossItem, EatingTheCarriedItemFailsTheRescue) {
  test::make_play_surfaces();
  for (int life : {6, 10}) {
    SetUp();
    Player.life = life;
    Hand.timer = 150;
    Hand.cargo = 3;
    Hand.holding = 1;
    ControlWord = ControlState{};
    hand_grab_boss_item();
    EXPECT_EQ(Hand.cargo, 3);
    EXPECT_EQ(Display.back_buffer->at(152, 368), test::sheet_pixel(176, 32));  // the icon
    EXPECT_EQ(QuadBatch[0].sx, 136);                                           // the label, Player.x - 24
    EXPECT_EQ(QuadBatch[0].sy, 352);                                           // Player.y - 48
    ControlWord.hand_down = 1;
    hand_grab_boss_item();
    EXPECT_EQ(Hand.cargo, 0);
    EXPECT_EQ(Player.life, life < 10 ? life + 1 : 10);
    EXPECT_EQ(flash_timer, 10);
    EXPECT_EQ(RescueState, 0);
    EXPECT_EQ(ItemBurst[0].active, 1);
    EXPECT_EQ(ItemBurst[0].x, 160);
    EXPECT_EQ(ItemBurst[0].y, 200);
    EXPECT_EQ(RareItems[0], 0);
  }
  test::drop_play_surfaces();
}

class BossHitSounds : public BossHits {
 protected:
  void SetUp() override {
    BossHits::SetUp();
    sound_enabled = init_sound_mixer();
    ASSERT_EQ(load_sound(SOUND_PANCH, "SOUND\\panch.wav"), 1);
    ASSERT_EQ(load_sound(SOUND_BLOOD, "SOUND\\blood.wav"), 1);
    ASSERT_EQ(load_sound(SOUND_DAMAGE, "SOUND\\damege.wav"), 1);
  }
  void TearDown() override {
    release_sounds();
    sound_enabled = 0;
  }
};

// The punch is panned by the hand and the contact by the ship; a bombed item's sound is not
// tuned at all (its channel keeps the last pan).
TEST_F(BossHitSounds, PunchContactAndItemSounds) {
  tune_sound(SOUND_BLOOD, 0, 0, 777);
  hand_at(32, 300, 10);
  drone_at(0, 32, 300, 50);
  hand_strike_boss_phase();
  EXPECT_EQ(SoundChannels[SOUND_PANCH].pan, -2000);
  EXPECT_EQ(sound_playing(SOUND_PANCH), 1);

  Player.x = 192;
  Player.y = 100;
  BossPhaseCounter = 4500;
  collide_player_with_boss();
  EXPECT_EQ(SoundChannels[SOUND_DAMAGE].pan, 500);
  EXPECT_EQ(sound_playing(SOUND_DAMAGE), 1);

  bomb_at(20, 400);
  item_at(0, 20, 400, 4);
  bomb_strike_boss_phase();
  EXPECT_EQ(SoundChannels[SOUND_BLOOD].pan, 777);
  EXPECT_EQ(sound_playing(SOUND_BLOOD), 1);
}

}  // namespace
}  // namespace nova
