// The player tests' starting world (a game in play, seed 12345) and real surfaces to draw into.
#pragma once
#include <cstdint>

#include "core/modes.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "render/display.h"
#include "support/world.h"

namespace nova::test {

inline void reset_player_world() {
  reset_world(12345);
  GameMode = MODE_PLAY;
}

// For the damage and loss tests: the ship fully in view at (160, 400), not flying in.
inline void reset_loss_world() {
  reset_player_world();
  Player.x = 160.0f;
  Player.y = 400.0f;
  Player.zoom = 0.0f;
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
