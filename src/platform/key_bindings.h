// The keyboard keys behind the game's eight controls, which the player may move; the window
// keys stay where they are.
#pragma once
#include <string>

#include "platform/platform.h"

namespace nova::platform {

// Left, Right, Up, Down, C, X, S, Z: the first entries of Key, the ones a player may rebind.
constexpr int GAME_KEY_COUNT = 8;

enum class BindResult { BOUND, UNKNOWN_KEY, WINDOW_KEY };

// Puts the control on the key of that name, as SDL names keys ("C", "Left", "Space",
// "Left Shift", "Keypad 8"; any case). A window key (Esc, F1, F2, F5, F6, F11, F12) is refused.
BindResult bind_key(Key control, const std::string& key_name);
// Every control back on its own key (the arrows, C, X, S, Z).
void reset_key_bindings();

// The SDL key code a game control sits on.
int bound_key_code(Key control);
// The window key of an SDL key code, if it is one.
bool window_key_from_code(int code, Key& key);
// The replay viewer's key of an SDL key code, if it is one: the arrows, space, ".", "+" (also
// "=" and the keypad's), "-", Page Up/Down, Home, End, 1..9 (also the keypad's), H, I, B. These
// stay free for the game's controls: only a watched replay acts on them.
bool viewer_key_from_code(int code, Key& key);

}  // namespace nova::platform
