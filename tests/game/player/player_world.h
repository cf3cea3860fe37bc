// A clean player world for the tests: fresh records, play mode, and optionally real surfaces.
#pragma once
#include <cstdint>

#include "core/modes.h"
#include "core/random.h"
#include "game/boss/boss_phase.h"
#include "game/effects/particles.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "game/player/scenery.h"
#include "game/player/score.h"
#include "game/player/shots.h"
#include "input/controls.h"
#include "render/display.h"

namespace nova::test {

inline void reset_player_world() {
  GameMode = MODE_PLAY;
  attract_demo = 0;
  boss_phase = 0;
  StageClock = 0;
  BossTimer = 0;
  FrameCounters = FrameCounterSet{};
  ControlWord = ControlState{};
  Player = PlayerState{};
  Hand = HandState{};
  DeliveredItems = {};
  PlayerShot = {};
  MuzzleSpark = {};
  shot_fire_timer = 0;
  ShotSpark = {};
  Score = 0;
  HighScore = 0;
  chain_display_timer = 0;
  flash_timer = 0;
  ScrollSpeed = 1.8f;
  Scroll = ScrollState{};
  FarObject = FarObjectState{};
  Cloud = {};
  LossTimer = 0;
  seed_random(12345);
}

// The number of generator draws an operation makes: the state it leaves is compared with the
// state after n plain draws from the same seed.
template <typename Op>
int draws_made(Op op, std::uint32_t seed = 777, int max_draws = 64) {
  seed_random(seed);
  op();
  const std::uint32_t after = random_state();
  seed_random(seed);
  for (int n = 0; n <= max_draws; ++n) {
    if (random_state() == after) return n;
    next_random();
  }
  return -1;
}

// Never black (the colour key) and unique over the sheet's first 256 x 128 pixels.
constexpr std::uint16_t sheet_pixel(int x, int y) {
  return static_cast<std::uint16_t>((((y & 0x7F) << 8) | (x & 0xFF)) + 1);
}

// A back buffer and a sprite sheet whose every pixel tells its own sheet position, so a copied
// pixel shows where in the sheet it came from.
inline void make_play_surfaces() {
  Display.back_buffer.emplace(PLAYFIELD_W, PLAYFIELD_H);
  Display.pictures[SPRITE_SHEET_PICTURE].emplace(PLAYFIELD_W, PLAYFIELD_H);
  Surface& sheet = *Display.pictures[SPRITE_SHEET_PICTURE];
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) sheet.at(x, y) = sheet_pixel(x, y);
}

inline void drop_play_surfaces() {
  Display.back_buffer.reset();
  Display.pictures[SPRITE_SHEET_PICTURE].reset();
}

}  // namespace nova::test
