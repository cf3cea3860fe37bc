// The new-game reset of the stage's records: the timeline rebuilt and every enemy, item, ring,
// smoke, missile and pre-boss scene slot freed, the bomb stopped and the scene's values cleared,
// whatever the previous game left.
#include <gtest/gtest.h>

#include "game/stage/stage_world.h"
#include "game/world/world.h"

namespace nova {
namespace {

TEST(NewGame, LeavesNoTraceOfThePreviousGame) {
  test::reset_stage_world();
  set_seed_override(true, 4242);
  attract_demo = 0;
  for (int game = 0; game < 2; ++game) {
    for (int t = 0; t < ENEMY_TYPE_COUNT; ++t) {
      for (Enemy& e : enemy_pool(static_cast<EnemyType>(t))) e.active = 1;
    }
    for (Enemy& item : Item) {
      item.active = 1;
      item.param = 7;
    }
    for (BlastRingRecord& r : BlastRing) r.on = 1;
    TextLineShown.fill(1);
    TextLineFill.fill(0.5f);
    for (CutsceneSparkRecord& r : CutsceneSpark) r.on = 1;
    for (CutsceneDrifterRecord& r : CutsceneDrifter) r.on = 1;
    PrebossCutscene.figure_frame = 39;
    PrebossCutscene.ship_y = 300;
    PrebossCutscene.scan_rect_y = 120;
    for (BombSmokeRecord& s : BombSmoke) s.on = 1;
    for (HomingMissileRecord& m : HomingMissile) m.active = 1;
    Bomb.active = 1;
    Bomb.frame = 120;
    Bomb.body_on = 1;
    TimelineCursor = 120;
    StageTimeline[500] = {9, OP_FIGHTER, 1, 2, 3};

    start_new_game();

    SCOPED_TRACE(game);
    for (int t = 0; t < ENEMY_TYPE_COUNT; ++t) {
      EXPECT_EQ(test::active_count(enemy_pool(static_cast<EnemyType>(t))), 0) << ENEMY_POOL_NAME[t];
    }
    for (const Enemy& item : Item) {
      EXPECT_EQ(item.active, 0);
      EXPECT_EQ(item.param, 0);
    }
    for (const BlastRingRecord& r : BlastRing) EXPECT_EQ(r.on, 0);
    for (int k = 0; k < TEXT_LINE_COUNT; ++k) {
      EXPECT_EQ(TextLineShown[k], 0);
      EXPECT_EQ(TextLineFill[k], 0);
    }
    for (const CutsceneSparkRecord& r : CutsceneSpark) EXPECT_EQ(r.on, 0);
    for (const CutsceneDrifterRecord& r : CutsceneDrifter) EXPECT_EQ(r.on, 0);
    EXPECT_EQ(PrebossCutscene.figure_frame, 0);
    EXPECT_EQ(PrebossCutscene.ship_y, 0);
    EXPECT_EQ(PrebossCutscene.scan_rect_y, 0);
    EXPECT_EQ(test::on_count(BombSmoke), 0);
    EXPECT_EQ(test::active_count(HomingMissile), 0);
    EXPECT_EQ(Bomb.active + Bomb.frame + Bomb.body_on, 0);
    EXPECT_EQ(TimelineCursor, 0);
    EXPECT_EQ(StageTimeline[0].time, 1100);
    EXPECT_EQ(StageTimeline[STAGE_EVENT_COUNT - 1].time, 35025);
    EXPECT_EQ(StageTimeline[500].opcode, 0);
    EXPECT_EQ(ReplaySeed, 4242);
  }
  set_seed_override(false, 0);
}

}  // namespace
}  // namespace nova
