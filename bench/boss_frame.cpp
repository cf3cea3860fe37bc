// A busy boss-phase frame through the real play frame on the generated pictures: the boss with
// both arms and their ribbons, 20 drones, full round, kind and cross bullet pools, seekers,
// beams, charge flashes, the player's shots and every large explosion.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/frame_order.h"
#include "core/modes.h"
#include "core/random.h"
#include "game/boss/boss.h"
#include "game/boss/boss_ops.h"
#include "game/boss/boss_projectiles.h"
#include "game/effects/explosions.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/hand.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "game/player/shots.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "game/world/world.h"
#include "platform/platform.h"
#include "render/display.h"
#include "render/draw.h"
#include "render/gfx.h"

namespace {

using namespace nova;

std::uint32_t bench_seed = 2468;
float spread(float lo, float hi) {
  bench_seed = bench_seed * 1103515245u + 12345u;
  return lo + static_cast<float>((bench_seed >> 8) & 0xFFFF) / 65535.0f * (hi - lo);
}

// The play set with the stage pictures and the boss pages, as the boss phase's entry leaves it.
void open_display() {
  std::filesystem::current_path(NOVA_DATA_DIR);
  platform::set_backend(platform::make_headless_backend({}));
  platform::backend().open_window(platform::WindowConfig{});
  create_direct_draw();
  init_globals();
  set_display_mode();
  create_3d_device();
  GameMode = MODE_PLAY;
  create_play_surface_set();
  reload_play_pictures(play_pictures_now());
  load_gfx_file(picture_surface(6), "graph\\b13.gfx");
  load_texture(3, "graph\\boss01.gfx");
  load_texture(4, "graph\\boss02.gfx");
  load_texture(5, "graph\\boss03.gfx");
  load_texture(6, "graph\\boss04.gfx");
}

void place_arm(BossArmState& arm, float pivot_x, float pivot_y, float bend, float angle) {
  auto dir = [](float a, double r) {
    const double t = deg_to_rad(static_cast<int>(a));
    return BossPoint{static_cast<float>(std::cos(t) * r), static_cast<float>(std::sin(t) * r)};
  };
  arm.bend = bend;
  arm.angle = angle;
  arm.hit_points = 3800;
  arm.trail_on = 1;
  arm.shoulder = {pivot_x, pivot_y};
  const BossPoint e = dir(bend, 64);
  arm.elbow = {pivot_x + e.x, pivot_y + e.y};
  const BossPoint c = dir(angle, 50);
  arm.claw = {arm.elbow.x + c.x, arm.elbow.y + c.y};
  static constexpr float UPPER[4] = {-18, 18, 162, 198}, FORE[4] = {-26, 26, 154, 206};
  for (int k = 0; k < 4; ++k) {
    const BossPoint mid = dir(bend, 32), u = dir(bend + UPPER[k], 50);
    arm.upper_quad[k] = {pivot_x + mid.x + u.x, pivot_y + mid.y + u.y};
    const BossPoint f = dir(angle, 64), g = dir(angle + FORE[k], 108);
    arm.forearm_quad[k] = {arm.elbow.x + f.x + g.x, arm.elbow.y + f.y + g.y};
  }
  // A ribbon swept through 60 degrees over the ring.
  for (int i = 0; i < BOSS_RING_ENTRIES; ++i) {
    const BossPoint t = dir(angle - 60 + 0.6f * static_cast<float>(i), 110);
    arm.ring[i] = {arm.elbow, {arm.elbow.x + t.x, arm.elbow.y + t.y}};
  }
  arm.ring_index = 0;
}

void busy_world() {
  set_seed_override(true, 1);
  start_new_game();
  boss_phase = 1;
  StageClock = 43000;
  BossPhaseCounter = 7600;  // rearing up: drones launch, the arms are raised
  BossTimer = 9000;
  RescueState = 1;
  Player.x = 160;
  Player.y = 420;
  Player.zoom = 0;
  Player.controls_enabled = 1;
  Boss = BossState{};
  Boss.x = Boss.draw_x = 160;
  Boss.y = Boss.draw_y = 110;
  Boss.tint = Boss.alpha = Boss.fade = 255;
  Boss.hit_points = 4900;
  Boss.core_x = 160;
  Boss.core_y = 126;
  BossWreck.x = 160;
  BossWreck.y = 126;
  place_arm(BossArm[BOSS_ARM_LEFT], 125, 112, 300, 330);
  place_arm(BossArm[BOSS_ARM_RIGHT], 192, 112, 60, 30);
  for (Enemy& d : Drone) {
    d = Enemy{};
    d.active = 1;
    d.hit_points = 15;
    d.age = static_cast<int>(spread(10, 280));
    d.turn = 1;
    d.vx = spread(-0.3f, 0.3f);
    d.vy = spread(0.0f, 0.3f);
    d.x = spread(20, 300);
    d.y = spread(150, 400);
    d.heading = spread(0, 359);
    d.score = 200;
  }
  for (RoundBulletRecord& b : RoundBullet)
    b = {1, spread(-1, 1), spread(0.2f, 1.5f), spread(0, 320), spread(0, 480), 0};
  for (KindBulletRecord& b : KindBullet)
    b = {1, spread(-1, 1), spread(0.2f, 1.5f), spread(0, 320), spread(0, 480), 0, 2, 1};
  for (CrossBulletRecord& b : CrossBullet)
    b = {1, spread(-0.8f, 0.8f), spread(-0.8f, 0.8f), spread(0, 320), spread(0, 480), 0, 4};
  for (int i = 0; i < 6; ++i)
    Seeker[i] = {1, spread(40, 280), spread(150, 350), 180, 2, -1, 200, 300, 50, 0, 0.5f, 0.5f, spread(0, 359)};
  for (int i = 0; i < 4; ++i) BossBeam[i] = {1, 0.7f, 40.0f + 80 * i, 100, 260, 150};
  for (int i = 0; i < 20; ++i) ChargeFlash[i] = {1, spread(60, 260), spread(100, 200), 0, 0.4f, 20, 2};
  // Every large explosion, at ages spread over their life (each grows from a radius of 55 to
  // 221 as it fades), around the boss.
  for (int i = 0; i < LARGE_EXPLOSION_SLOTS; ++i)
    LargeExplosion[i] = {1, 1, spread(100, 220), spread(80, 220), static_cast<int>(spread(0, 359)), 16 + 8 * i};
  for (int i = 0; i < SHOT_POOL_SIZE; ++i) {
    const float x = Player.x, y = 400.0f - 13.0f * i;
    PlayerShot[i] = {3, {1, x - 8, y}, {1, x + 8, y}, {1, x, y - 8}};
  }
}

// Every record the frame changes, copied back before each frame so that each one is as busy.
struct Snapshot {
  BossState boss;
  std::array<BossArmState, 2> arms;
  BossWreckState wreck;
  std::array<BossBeamRecord, BOSS_BEAM_SLOTS> beams;
  std::array<ChargeFlashRecord, CHARGE_FLASH_SLOTS> flashes;
  std::array<CrossBulletRecord, CROSS_BULLET_SLOTS> cross;
  std::array<SeekerRecord, SEEKER_SLOTS> seekers;
  std::array<Enemy, DRONE_SLOTS> drones;
  std::array<RoundBulletRecord, ROUND_BULLET_SLOTS> round;
  std::array<KindBulletRecord, KIND_BULLET_SLOTS> kind;
  std::array<ExplosionRecord, EXPLOSION_SLOTS> explosions;
  std::array<LargeExplosionRecord, LARGE_EXPLOSION_SLOTS> large;
  std::array<SparkRecord, SPARK_SLOTS> sparks;
  std::array<DebrisRecord, DEBRIS_SLOTS> debris;
  std::array<ShotSparkRecord, SHOT_SPARK_SLOTS> shot_sparks;
  std::array<SmokeRecord, SMOKE_SLOTS> smoke;
  std::array<PlayerShotVolley, SHOT_POOL_SIZE> shots;
  PlayerState player;
  HandState hand;
  FrameCounterSet counters;
  double phase_counter, timer, stage_clock;
  int score;
  std::uint32_t random;

  void save() {
    boss = Boss, arms = BossArm, wreck = BossWreck, beams = BossBeam, flashes = ChargeFlash;
    cross = CrossBullet, seekers = Seeker, drones = Drone, round = RoundBullet, kind = KindBullet;
    explosions = Explosion, large = LargeExplosion, sparks = Spark, debris = Debris;
    shot_sparks = ShotSpark, smoke = Smoke, shots = PlayerShot, player = Player, hand = Hand;
    counters = FrameCounters, phase_counter = BossPhaseCounter, timer = BossTimer;
    stage_clock = StageClock, score = Score, random = random_state();
  }
  void restore() const {
    Boss = boss, BossArm = arms, BossWreck = wreck, BossBeam = beams, ChargeFlash = flashes;
    CrossBullet = cross, Seeker = seekers, Drone = drones, RoundBullet = round, KindBullet = kind;
    Explosion = explosions, LargeExplosion = large, Spark = sparks, Debris = debris;
    ShotSpark = shot_sparks, Smoke = smoke, PlayerShot = shots, Player = player, Hand = hand;
    FrameCounters = counters, BossPhaseCounter = phase_counter, BossTimer = timer;
    StageClock = stage_clock, Score = score;
    set_random_state(random);
  }
};

const Snapshot& busy_frame() {
  static const Snapshot s = [] {
    open_display();
    busy_world();
    Snapshot snap;
    snap.save();
    return snap;
  }();
  return s;
}

// The whole play frame: controls, the boss branch, the HUD, the present. The argument is how
// many of the large explosions are kept (the oldest, largest ones go first).
void BM_boss_frame(benchmark::State& state) {
  const Snapshot& s = busy_frame();
  const int kept = static_cast<int>(state.range(0));
  for (auto _ : state) {
    s.restore();
    for (int i = kept; i < LARGE_EXPLOSION_SLOTS; ++i) LargeExplosion[i].active = 0;
    run_play_frame();
  }
}
BENCHMARK(BM_boss_frame)
    ->Arg(LARGE_EXPLOSION_SLOTS)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

// The five projectile and drone pools alone, drawn over whatever the back buffer holds.
void BM_boss_projectiles(benchmark::State& state) {
  const Snapshot& s = busy_frame();
  for (auto _ : state) {
    s.restore();
    begin_scene();
    update_draw_drones();
    update_draw_round_bullets();
    update_draw_kind_bullets();
    update_draw_boss_beams();
    update_draw_charge_flashes();
    update_draw_seekers();
    update_draw_cross_bullets();
    end_scene();
  }
}
BENCHMARK(BM_boss_projectiles)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

// The boss phase's damage checks with every pool full.
void BM_boss_collisions(benchmark::State& state) {
  const Snapshot& s = busy_frame();
  for (auto _ : state) {
    s.restore();
    FrameCounters.cycle6 = 0;
    damage_drones_by_shots();
    damage_kind_bullets();
    damage_cross_bullets_by_shots();
    shots_strike_boss();
    bomb_strike_boss_phase();
    hand_strike_boss_phase();
    player_hit_by_bullets();
    collide_player_with_boss();
  }
}
BENCHMARK(BM_boss_collisions)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

// What the copy-back alone costs (included in the figures above).
void BM_restore_only(benchmark::State& state) {
  const Snapshot& s = busy_frame();
  for (auto _ : state) s.restore();
}
BENCHMARK(BM_restore_only)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
