// The keyboard keys behind the game controls, by SDL key code.
#include "platform/key_bindings.h"

#include <SDL.h>

#include <array>

namespace nova::platform {

namespace {

using KeyTable = std::array<SDL_Keycode, GAME_KEY_COUNT>;
constexpr KeyTable kDefaultKeys = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_c, SDLK_x, SDLK_s, SDLK_z};

struct WindowKey {
  SDL_Keycode code;
  Key key;
};
constexpr WindowKey kWindowKeys[] = {{SDLK_ESCAPE, Key::Esc}, {SDLK_F1, Key::F1}, {SDLK_F2, Key::F2},
                                     {SDLK_F5, Key::F5},      {SDLK_F6, Key::F6}, {SDLK_F11, Key::F11},
                                     {SDLK_F12, Key::F12}};

constexpr WindowKey kViewerKeys[] = {{SDLK_LEFT, Key::Left},
                                     {SDLK_RIGHT, Key::Right},
                                     {SDLK_SPACE, Key::Space},
                                     {SDLK_PERIOD, Key::Period},
                                     {SDLK_KP_PERIOD, Key::Period},
                                     {SDLK_PLUS, Key::Plus},
                                     {SDLK_EQUALS, Key::Plus},
                                     {SDLK_KP_PLUS, Key::Plus},
                                     {SDLK_MINUS, Key::Minus},
                                     {SDLK_KP_MINUS, Key::Minus},
                                     {SDLK_PAGEUP, Key::PageUp},
                                     {SDLK_PAGEDOWN, Key::PageDown},
                                     {SDLK_HOME, Key::Home},
                                     {SDLK_END, Key::End},
                                     {SDLK_h, Key::H},
                                     {SDLK_i, Key::I},
                                     {SDLK_b, Key::B},
                                     {SDLK_1, Key::Digit1},
                                     {SDLK_2, Key::Digit2},
                                     {SDLK_3, Key::Digit3},
                                     {SDLK_4, Key::Digit4},
                                     {SDLK_5, Key::Digit5},
                                     {SDLK_6, Key::Digit6},
                                     {SDLK_7, Key::Digit7},
                                     {SDLK_8, Key::Digit8},
                                     {SDLK_9, Key::Digit9},
                                     {SDLK_KP_1, Key::Digit1},
                                     {SDLK_KP_2, Key::Digit2},
                                     {SDLK_KP_3, Key::Digit3},
                                     {SDLK_KP_4, Key::Digit4},
                                     {SDLK_KP_5, Key::Digit5},
                                     {SDLK_KP_6, Key::Digit6},
                                     {SDLK_KP_7, Key::Digit7},
                                     {SDLK_KP_8, Key::Digit8},
                                     {SDLK_KP_9, Key::Digit9}};

// Program start: every control on its own key, until the key settings move some.
KeyTable bindings = kDefaultKeys;

bool is_game_key(Key control) { return static_cast<int>(control) < GAME_KEY_COUNT; }

}  // namespace

BindResult bind_key(Key control, const std::string& key_name) {
  if (!is_game_key(control)) return BindResult::WINDOW_KEY;
  // The name reaches SDL only up to its first zero byte; such a name is none SDL knows.
  if (key_name.find('\0') != std::string::npos) return BindResult::UNKNOWN_KEY;
  const SDL_Keycode code = SDL_GetKeyFromName(key_name.c_str());
  // SDL takes any single byte for a key of that code; only a name it gives back is a key.
  if (code == SDLK_UNKNOWN || SDL_strcasecmp(SDL_GetKeyName(code), key_name.c_str()) != 0)
    return BindResult::UNKNOWN_KEY;
  Key window_key;
  if (window_key_from_code(code, window_key)) return BindResult::WINDOW_KEY;
  bindings[static_cast<int>(control)] = code;
  return BindResult::BOUND;
}

void reset_key_bindings() { bindings = kDefaultKeys; }

int bound_key_code(Key control) { return is_game_key(control) ? bindings[static_cast<int>(control)] : SDLK_UNKNOWN; }

bool window_key_from_code(int code, Key& key) {
  for (const WindowKey& w : kWindowKeys) {
    if (w.code != code) continue;
    key = w.key;
    return true;
  }
  return false;
}

bool viewer_key_from_code(int code, Key& key) {
  for (const WindowKey& v : kViewerKeys) {
    if (v.code != code) continue;
    key = v.key;
    return true;
  }
  return false;
}

}  // namespace nova::platform
