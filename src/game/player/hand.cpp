// The hand's state and the row of delivered items (the hand's operations arrive with the hand).
#include "game/player/hand.h"

namespace nova {

HandState Hand;
std::array<int, DELIVERED_ITEM_COUNT> DeliveredItems{};

}  // namespace nova
