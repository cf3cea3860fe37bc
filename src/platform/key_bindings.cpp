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

}  // namespace nova::platform
