// The launcher window's fixed layout, shared with the generator that paints its pictures (the
// background's button sockets sit under the main buttons).
#pragma once

namespace nova::launcher {

constexpr int WINDOW_W = 640, WINDOW_H = 480;
constexpr int BUTTON_W = 120, BUTTON_H = 34;
// START, MANUAL, RANKING, QUIT from left to right along the bottom rail.
constexpr int MAIN_BUTTON_X0 = 32, MAIN_BUTTON_STEP = 148, MAIN_BUTTON_Y = 424;

}  // namespace nova::launcher
