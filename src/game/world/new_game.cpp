// start_new_game: the whole play world back to its starting state, in the fixed order whose
// last step seeds the random generator.
#include "core/modes.h"
#include "core/random.h"
#include "game/boss/boss.h"
#include "game/boss/boss_projectiles.h"
#include "game/boss/released_items.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/blast_rings.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/shots.h"
#include "game/preboss/preboss_cutscene.h"
#include "game/scenery/scenery.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "game/stage/timeline.h"
#include "game/world/world.h"
#include "input/controls.h"
#include "input/replay.h"
#include "render/draw.h"

namespace nova {

void start_new_game() {
  // 1. Timeline: cleared, then the stage's events copied in.
  reset_stage_timeline();
  // 2. Controls.
  clear_controls();
  // 3. Scenery and clocks.
  Player.life = 10;
  Scroll.page = 1;
  Scroll.accumulator = 0;
  ScrollSpeed = 1.8f;
  Scroll.offset = 240;
  FarObject.y = -5295.0f;
  FarObject.x = 0;
  StageClock = 0;
  // 4. Enemy pools, first part.
  for (Enemy& e : EnemyPools.battleship) e.active = 0;
  for (Enemy& e : EnemyPools.aiming_cruiser) e.active = 0;
  // 5. The shared vertex array.
  reset_quad_batch();
  // 6..15. Pools, in loops of 6, 10, 15, 20, 30, 50, 80 and 100 entries.
  // 6. The pod ships.
  for (Enemy& e : EnemyPools.pod_ship) e.active = 0;
  // 7. Six-entry loop: the pre-boss scene's text lines.
  for (int i = 0; i < 6; ++i) {
    TextLineShown[i] = 0;
    TextLineFill[i] = 0;
  }
  // 8. Ten-entry loop.
  for (int i = 0; i < 10; ++i) {
    Cloud[i].y = CLOUD_FREE_Y;
    HandTrail.tap[i] = 99;
    CutsceneSpark[i].on = 0;
    CutsceneDrifter[i].on = 0;
    EnemyPools.hunter[i].active = 0;
    SpinningShot[i].active = 0;
    HomingMissile[i].active = 0;
    EnemyPools.missile_ship[i].active = 0;
  }
  // 9. Fifteen-entry loop.
  for (int i = 0; i < 15; ++i) {
    EnemyPools.carrier[i].active = 0;
    EnemyPools.carrier_rider[i].active = 0;
  }
  // 10. Twenty-entry loop.
  for (int i = 0; i < 20; ++i) {
    EnemyPools.ground_gun[i].active = 0;
    Seeker[i].active = 0;
    EnemyPools.burst_pod[i].active = 0;
    WreckFire[i].on = 0;
    WreckSmoke[i].on = 0;
    WreckDebris[i].on = 0;
    MuzzleSpark[i].on = 0;
    EnemyPools.fighter[i].active = 0;
    Explosion[i].active = 0;
    ShotSpark[i].active = 0;
    ItemBurst[i].active = 0;
    BlastRing[i].on = 0;
    EnemyPools.drifter[i].active = 0;
    EnemyPools.box_patrol[i].active = 0;
    EnemyPools.looper[i].active = 0;
    Drone[i].active = 0;
    RareItems[i] = 0;
    EnemyPools.spin_turret[i].active = 0;
    EnemyPools.gunship[i].active = 0;
    HomingBomb[i].active = 0;
    EnemyPools.weaver[i].active = 0;
    EnemyPools.fader[i].active = 0;
    Spinner[i].active = 0;
  }
  // 11. Thirty-entry loop.
  for (int i = 0; i < 30; ++i) {
    BossBeam[i].active = 0;
    BombSmoke[i].on = 0;
    PlayerShot[i].live = 0;
    CarrierBomb[i].active = 0;
    EnemyPools.low_flier[i].active = 0;
    BossSpark[i].active = 0;
    RisingShot[i].active = 0;
  }
  // 12. Fifty-entry loop.
  for (int i = 0; i < 50; ++i) {
    Debris[i].active = 0;
    Item[i].active = 0;
    Item[i].param = 0;
    DeliveredItems[i] = 0;
  }
  // 13. Eighty-entry loop: the sprites of the released items.
  for (int i = 0; i < 80; ++i) ReleasedItem[i].active = 0;
  // 14. Hundred-entry loop.
  for (int i = 0; i < 100; ++i) {
    RoundBullet[i].active = 0;
    HandTrail.x[i] = HAND_TRAIL_START_X;
    HandTrail.y[i] = HAND_TRAIL_START_Y;
    HandTrail.angle[i] = 0;  // not only the position: no after-image keeps the last game's turn
    KindBullet[i].active = 0;
    PodBullet[i].active = 0;
    CrossBullet[i].active = 0;
  }
  // 15. Sparks.
  for (int i = 0; i < 150; ++i) Spark[i].active = 0;
  // 16. Boss countdown.
  BossTimer = 0;
  // 17. Drawing state.
  select_texture(1);
  set_render_preset(0);
  // 18. Ship.
  Player.x = 160.0f;
  Player.y = 650.0f;
  Player.zoom = 120.0f;
  Player.controls_enabled = 0;
  // 19. Frame counters.
  FrameCounters = FrameCounterSet{};
  // 20. Hand.
  Hand.ready = 1;
  Hand.aim = 0;
  Hand.x = Player.x;
  Hand.y = 600.0f;
  // 21. Loss and game over.
  LossTimer = 0;
  loss_spin_angle = 0;
  world_frozen = 0;
  // 22. Shot timer, timeline cursor, set-up flag, score.
  shot_fire_timer = 0;
  TimelineCursor = 0;
  play_setup_pending = 0;
  Score = 0;
  // 23. Hurt and bomb.
  Player.hurt = 0;
  Player.hurt_frame = 0;
  Bomb.active = 0;
  Bomb.frame = 0;
  Bomb.body_on = 0;
  // The rest of the bomb is set at every launch; what the last game's bomb left goes too, so
  // two games in one run look alike frame for frame.
  Bomb.top_speed = Bomb.bottom_speed = 0;
  Bomb.corner = {};
  Bomb.flip = 0;
  // 24. Hand and deliveries.
  Hand.aiming = 0;
  Hand.timer = 0;
  Hand.angle = 0;
  Hand.holding = 0;
  Hand.cargo = 0;
  HandTrail.head = 99;
  Player.deliveries = 0;
  flash_timer = 0;
  // 25. Pre-boss cut-scene.
  PrebossCutscene = PrebossCutsceneState{};
  // 26. Modes and boss phase.
  boss_phase = 0;
  BossPhaseCounter = 0;
  // What the last boss phase left in the boss's records goes too (the entry sets every one of
  // them before it is read), so two games in one run look alike frame for frame.
  reset_boss_records();
  Boss.tint = 0;
  Boss.alpha = 0;
  RescueState = 1;
  EndingClock = 0;
  // 27. Chain, title counter, demo interruption.
  Hand.kills = 0;
  Hand.kill_value = 0;
  chain_display_timer = 0;
  Hand.cargo_slot = 0;
  title_counter = 0;
  Hand.down_latch = 0;
  demo_interrupted = 0;
  // Practice starts (never in the attract demo); the boss practice runs the clock up to the
  // boss phase's entry. Nothing of it draws a number.
  begin_practice_game();
  // 28. Random seed, last: nothing above draws a number.
  if (!attract_demo) {
    joystick_used = 0;
    replay_source = 0;
    start_replay_log();
    ReplaySeed = new_game_seed();
    seed_random(static_cast<std::uint32_t>(ReplaySeed));
  } else {
    // The demo reads its file again at every start: the seed and the log come from it.
    if (replay_source == 0) {
      load_replay();
    } else {
      load_demo_replay();
    }
    start_replay_log();
    seed_random(static_cast<std::uint32_t>(ReplaySeed));
  }
}

}  // namespace nova
