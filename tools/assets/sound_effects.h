// The nine sound effects of the game, each a recipe of the effect synthesizer.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace nova::assets {

struct SoundEffect {
  const char* file_name;  // as the game names it under SOUND/
  std::vector<std::int16_t> (*render)();
};

// In the order of the game's sound channels 0..8.
extern const std::array<SoundEffect, 9> SOUND_EFFECTS;

std::vector<std::int16_t> render_shot();
std::vector<std::int16_t> render_damage();
std::vector<std::int16_t> render_explosion();
std::vector<std::int16_t> render_heavy_explosion();
std::vector<std::int16_t> render_punch();
std::vector<std::int16_t> render_bomb();
std::vector<std::int16_t> render_eating();
std::vector<std::int16_t> render_boss_roar();
std::vector<std::int16_t> render_arm_swing();

}  // namespace nova::assets
