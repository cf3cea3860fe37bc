// The heaviest pictures of play: twenty blast rings at once, and a whole play frame with the
// bomb, its smoke and twenty rings over a busy stage, drawn with the generated pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_order.h"
#include "core/modes.h"
#include "core/random.h"
#include "game/effects/effects_ops.h"
#include "game/effects/explosions.h"
#include "game/effects/homing_missiles.h"
#include "game/effects/particles.h"
#include "game/panel/score.h"
#include "game/player/blast_rings.h"
#include "game/player/bomb.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/player_ops.h"
#include "game/player/shots.h"
#include "game/scenery/scenery.h"
#include "game/stage/bullets.h"
#include "game/stage/enemy.h"
#include "game/stage/stage_ops.h"
#include "game/stage/timeline.h"
#include "input/controls.h"
#include "platform/platform.h"
#include "render/blit.h"
#include "render/display.h"
#include "render/draw.h"
#include "render/gfx.h"
#include "render/png.h"
#include "render/raster.h"

namespace {

using namespace nova;

// The stage frame the busy picture is taken at: low fliers, hunters, a pod ship and their
// bullets on screen.
constexpr long kBusyFrame = 13600;

// Everything a play frame changes that shapes its picture, so that every measured frame starts
// from the same world.
struct World {
  EnemyPoolSet enemies;
  std::array<Enemy, ITEM_CAPACITY> items;
  std::array<RoundBulletRecord, ROUND_BULLET_SLOTS> round;
  std::array<PodBulletRecord, POD_BULLET_SLOTS> pod;
  std::array<KindBulletRecord, KIND_BULLET_SLOTS> kind;
  std::array<CarrierBombRecord, CARRIER_BOMB_SLOTS> carrier_bombs;
  std::array<SpinningShotRecord, SPINNING_SHOT_SLOTS> spinning;
  std::array<SpinnerRecord, SPINNER_SLOTS> spinners;
  std::array<HomingBombRecord, HOMING_BOMB_SLOTS> homing_bombs;
  std::array<RisingShotRecord, RISING_SHOT_SLOTS> rising;
  std::array<ExplosionRecord, EXPLOSION_SLOTS> explosions;
  std::array<SparkRecord, SPARK_SLOTS> sparks;
  std::array<DebrisRecord, DEBRIS_SLOTS> debris;
  std::array<ShotSparkRecord, SHOT_SPARK_SLOTS> shot_sparks;
  std::array<ItemBurstRecord, ITEM_BURST_SLOTS> bursts;
  std::array<HomingMissileRecord, HOMING_MISSILE_SLOTS> missiles;
  std::array<std::array<MissileTrailPoint, MISSILE_TRAIL_LENGTH>, HOMING_MISSILE_SLOTS> trails;
  BombState bomb;
  std::array<BombSmokeRecord, BOMB_SMOKE_SLOTS> smoke;
  std::array<BlastRingRecord, BLAST_RING_SLOTS> rings;
  PlayerState player;
  HandState hand;
  std::array<PlayerShotVolley, SHOT_POOL_SIZE> shots;
  std::array<MuzzleSparkRecord, MUZZLE_SPARK_POOL_SIZE> muzzle;
  int fire_timer = 0;
  ScrollState scroll;
  float scroll_speed = 0;
  FarObjectState far;
  std::array<CloudRecord, CLOUD_COUNT> clouds;
  double stage_clock = 0;
  FrameCounterSet counters;
  int cursor = 0, score = 0, loss = 0;
  std::uint32_t random = 0;

  void save() {
    enemies = EnemyPools, items = Item, round = RoundBullet, pod = PodBullet, kind = KindBullet;
    carrier_bombs = CarrierBomb, spinning = SpinningShot, spinners = Spinner, homing_bombs = HomingBomb;
    rising = RisingShot, explosions = Explosion, sparks = Spark, debris = Debris, shot_sparks = ShotSpark;
    bursts = ItemBurst, missiles = HomingMissile, trails = HomingMissileTrail, bomb = Bomb, smoke = BombSmoke;
    rings = BlastRing, player = Player, hand = Hand, shots = PlayerShot, muzzle = MuzzleSpark;
    fire_timer = shot_fire_timer, scroll = Scroll, scroll_speed = ScrollSpeed, far = FarObject, clouds = Cloud;
    stage_clock = StageClock, counters = FrameCounters, cursor = TimelineCursor, score = Score, loss = LossTimer;
    random = random_state();
  }
  void load() const {
    EnemyPools = enemies, Item = items, RoundBullet = round, PodBullet = pod, KindBullet = kind;
    CarrierBomb = carrier_bombs, SpinningShot = spinning, Spinner = spinners, HomingBomb = homing_bombs;
    RisingShot = rising, Explosion = explosions, Spark = sparks, Debris = debris, ShotSpark = shot_sparks;
    ItemBurst = bursts, HomingMissile = missiles, HomingMissileTrail = trails, Bomb = bomb, BombSmoke = smoke;
    BlastRing = rings, Player = player, Hand = hand, PlayerShot = shots, MuzzleSpark = muzzle;
    shot_fire_timer = fire_timer, Scroll = scroll, ScrollSpeed = scroll_speed, FarObject = far, Cloud = clouds;
    StageClock = stage_clock, FrameCounters = counters, TimelineCursor = cursor, Score = score, LossTimer = loss;
    set_random_state(random);
  }
};

World& busy_world() {
  static World w;
  return w;
}

long main_loop_frame = 0;

void play_frame() {
  platform::backend().begin_frame(++main_loop_frame);
  run_play_frame();
}

// Twenty rings across the playfield, from just born to nearly faded, the largest 204 px wide.
void place_ring_storm() {
  for (int i = 0; i < BLAST_RING_SLOTS; ++i) {
    BlastRingRecord& r = BlastRing[static_cast<std::size_t>(i)];
    r.on = 1;
    r.x = static_cast<float>(40 + (i * 53) % 240);
    r.y = static_cast<float>(60 + (i * 97) % 360);
    r.age = 12 * i + 10;
  }
}

// A bomb in its 40th frame over the ship, every smoke puff out, ten homing missiles with their
// trails, and the twenty rings.
void add_bomb_and_rings() {
  Bomb = BombState{};
  Bomb.active = 1;
  Bomb.frame = 39;
  Bomb.body_on = 1;
  Bomb.top_speed = -3.6f;
  Bomb.bottom_speed = -2.0f;
  const float x = Player.x, y = Player.y - 120;
  Bomb.corner = {BombCorner{x - 40, y - 110}, BombCorner{x + 40, y - 110}, BombCorner{x + 40, y},
                 BombCorner{x - 40, y}};
  Bomb.flip = 1;
  for (int i = 0; i < BOMB_SMOKE_SLOTS; ++i) {
    BombSmokeRecord& s = BombSmoke[static_cast<std::size_t>(i)];
    s = BombSmokeRecord{1,     0.0f, 0.1f, x - 15 + static_cast<float>(i % 6) * 6, y - 80 + static_cast<float>(i) * 3,
                        i % 19};
  }
  for (int i = 0; i < HOMING_MISSILE_SLOTS; ++i)
    spawn_homing_missile(static_cast<float>(30 + 28 * i), 40, 180, 0.8f, -1, 1, 900, 0.7f);
  for (int k = 0; k < 70; ++k) update_draw_homing_missiles();  // lay down the trails
  place_ring_storm();
}

// Once: the play surfaces with the generated pictures, and a real game played (the ship kept
// alive, firing) to the busy frame.
bool prepare() {
  static int ready = -1;
  if (ready >= 0) return ready == 1;
  ready = 0;
  if (::chdir(NOVA_DATA_DIR) != 0) {
    std::fprintf(stderr, "no data folder %s\n", NOVA_DATA_DIR);
    return false;
  }
  platform::KeyScriptLine fire;
  fire.frame = 1;
  fire.held[static_cast<int>(platform::Key::C)] = true;
  platform::set_backend(platform::make_headless_backend({fire}));
  set_seed_override(true, 20240501);
  create_direct_draw();
  GameMode = MODE_PLAY;
  DisplayMode = DISPLAY_FULLSCREEN;
  play_setup_pending = 1;
  while (StageClock < kBusyFrame) {
    Player.life = 10;  // the benchmark's ship does not die
    Player.hurt = 0;
    play_frame();
  }
  add_bomb_and_rings();
  busy_world().save();
  ready = 1;
  return true;
}

// The span loops of a benchmark's variant; false (and the benchmark skipped) where the processor
// lacks them.
bool use_loops(benchmark::State& s, raster::SpanPath path) {
  if (raster::use_span_path(path)) return true;
  s.SkipWithError("this processor cannot run these span loops");
  return false;
}

void ring_storm(benchmark::State& s, raster::SpanPath path) {
  if (!prepare() || !use_loops(s, path)) return;
  for (auto _ : s) {
    place_ring_storm();
    begin_scene();
    clear_back_buffer();
    draw_blast_rings();
    end_scene();
    benchmark::ClobberMemory();
  }
}

// run_play_frame in full: controls, the stage branch with every collision, the HUD, the present
// and the clear. The world is put back before each frame (a few microseconds of copying).
void bomb_frame(benchmark::State& s, raster::SpanPath path) {
  if (!prepare() || !use_loops(s, path)) return;
  for (auto _ : s) {
    busy_world().load();
    play_frame();
    benchmark::ClobberMemory();
  }
}

void world_reload(benchmark::State& s) {
  if (!prepare()) return;
  for (auto _ : s) {
    busy_world().load();
    benchmark::ClobberMemory();
  }
}

// The loops the rasterizer chose for this processor (taken in main, before any benchmark).
raster::SpanPath kDefaultPath = raster::SpanPath::Vector;

void ring_storm_default(benchmark::State& s) { ring_storm(s, kDefaultPath); }
void ring_storm_vector_loops(benchmark::State& s) { ring_storm(s, raster::SpanPath::Vector); }
void ring_storm_reference_loops(benchmark::State& s) { ring_storm(s, raster::SpanPath::Reference); }
void bomb_frame_default(benchmark::State& s) { bomb_frame(s, kDefaultPath); }
void bomb_frame_vector_loops(benchmark::State& s) { bomb_frame(s, raster::SpanPath::Vector); }
void bomb_frame_reference_loops(benchmark::State& s) { bomb_frame(s, raster::SpanPath::Reference); }

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

#define NOVA_REGISTER(fn)             \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMicrosecond) \
      ->MinTime(0.1)                  \
      ->Repetitions(9)                \
      ->ReportAggregatesOnly(true)    \
      ->ComputeStatistics("min", fastest)
NOVA_REGISTER(ring_storm_default);
NOVA_REGISTER(ring_storm_vector_loops);
NOVA_REGISTER(ring_storm_reference_loops);
NOVA_REGISTER(bomb_frame_default);
NOVA_REGISTER(bomb_frame_vector_loops);
NOVA_REGISTER(bomb_frame_reference_loops);
NOVA_REGISTER(world_reload);

// The two pictures through the loops given: the ring storm, and the play frame as presented
// (the middle of the primary surface; the frame clears its back buffer at the end).
struct Pictures {
  Surface rings{320, 480}, frame{320, 480};
};
Pictures draw_pictures(raster::SpanPath path) {
  raster::use_span_path(path);
  Pictures p;
  place_ring_storm();
  begin_scene();
  clear_back_buffer();
  draw_blast_rings();
  end_scene();
  blt_fast(&p.rings, 0, 0, back_buffer(), Rect{0, 0, 320, 480}, false);
  busy_world().load();
  play_frame();
  blt_fast(&p.frame, 0, 0, &*Display.primary, Rect{160, 0, 480, 480}, false);
  return p;
}

int differing_pixels(const Surface& a, const Surface& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// Before the timing: the default loops must draw both pictures exactly as the reference loops do.
// With NOVA_BENCH_PNG=prefix they are also written as prefix-rings.png and prefix-frame.png.
bool check_pictures() {
  if (!prepare()) return false;
  const Pictures want = draw_pictures(raster::SpanPath::Reference);
  const Pictures got = draw_pictures(kDefaultPath);
  const int rings = differing_pixels(want.rings, got.rings), frame = differing_pixels(want.frame, got.frame);
  std::fprintf(stderr, "pixels differing from the reference loops: ring storm %d, bomb frame %d\n", rings, frame);
  if (const char* prefix = std::getenv("NOVA_BENCH_PNG")) {
    write_png(std::string(prefix) + "-rings.png", got.rings, 320, 480);
    write_png(std::string(prefix) + "-frame.png", got.frame, 320, 480);
  }
  return rings == 0 && frame == 0;
}

}  // namespace

int main(int argc, char** argv) {
  kDefaultPath = raster::span_path();
  benchmark::Initialize(&argc, argv);
  if (!check_pictures()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
