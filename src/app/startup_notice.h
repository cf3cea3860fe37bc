// The start-up warnings for a player without a terminal: a few seconds over the picture shown in
// the window, and a log file beside the score file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nova {

// How long the warnings stay over the picture.
constexpr int STARTUP_NOTICE_SECONDS = 8;

// Starts showing warnings (nothing when there are none) from the clock reading now on.
void begin_startup_notice(const std::vector<std::string>& warnings, std::int64_t now, std::int64_t frequency);

// The picture to show: pixels itself, or, while the warnings are shown, a copy with them drawn
// over it. Only the shown picture changes: the surfaces, screenshots and the world never see it.
const std::uint16_t* with_startup_notice(const std::uint16_t* pixels, int width, bool fullscreen, std::int64_t now);

// The warnings as the text shown: upper case, lines of at most columns characters.
std::vector<std::string> notice_lines(const std::vector<std::string>& warnings, std::size_t columns);

}  // namespace nova
