// The whole game state as JSON (for --state) and as a hash over the same values (for --hash).
#pragma once
#include <cstdint>
#include <string>

#include "core/state_dump.h"

namespace nova {

// Every record that exists, under the names the game uses: the session (mode, flags, display)
// and the world.
void dump_state(StateWriter& w);
// The world alone: what a replay reproduces frame by frame.
void dump_world_state(StateWriter& w);
std::string state_json();
std::uint64_t state_hash();  // of the world alone

}  // namespace nova
