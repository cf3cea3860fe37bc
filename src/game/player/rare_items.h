// The rare items the hand brought home in this game: the game-over screen adds them to the
// collection when the game ends well.
#pragma once
#include <array>

namespace nova {

constexpr int RARE_ITEM_COUNT = 20;  // entries 0..5 are used, one per rare item
// Set when a rare item is delivered (entry 0 also when the boss item is grabbed); cleared by
// every new game.
inline std::array<int, RARE_ITEM_COUNT> RareItems{};

}  // namespace nova
