// The SDL2 backend: window or letterboxed full screen, keys, first joystick, clock.
#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "platform/key_latch.h"
#include "platform/platform.h"

namespace nova::platform {

namespace {

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;
constexpr Uint32 kTimerPeriodMs = 2000;

bool map_key(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_c: key = Key::C; return true;
    case SDLK_x: key = Key::X; return true;
    case SDLK_s: key = Key::S; return true;
    case SDLK_z: key = Key::Z; return true;
    case SDLK_ESCAPE: key = Key::Esc; return true;
    case SDLK_F1: key = Key::F1; return true;
    case SDLK_F2: key = Key::F2; return true;
    case SDLK_F5: key = Key::F5; return true;
    case SDLK_F6: key = Key::F6; return true;
    case SDLK_F11: key = Key::F11; return true;
    case SDLK_F12: key = Key::F12; return true;
    default: return false;
  }
}

bool is_window_key(Key k) { return static_cast<int>(k) >= static_cast<int>(Key::Esc); }

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override {
    close_joystick();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
  }

  bool open_window(const WindowConfig& config) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
      error_ = std::string("nova: no display (") + SDL_GetError() + "); use --headless";
      return false;
    }
    video_ = true;
    // SDL falls back to drivers that show nothing; without a real display say so, unless
    // such a driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!wanted || !*wanted) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      error_ = "nova: no display (set DISPLAY, or SDL_VIDEODRIVER); use --headless";
      return false;
    }
    scale_ = config.scale > 0 ? config.scale : fitting_scale();
    fullscreen_ = config.fullscreen;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("KORVA-LUMEN NOVA", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               client_width_ * scale_, kLogicalHeight * scale_, flags);
    if (!window_) {
      error_ = std::string("nova: no display (") + SDL_GetError() + "); use --headless";
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error_ = std::string("nova: cannot draw to the display (") + SDL_GetError() + ")";
      return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 kLogicalWidth, kLogicalHeight);
    if (!texture_) {
      error_ = std::string("nova: cannot create the picture (") + SDL_GetError() + ")";
      return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    apply_mode();
    last_timer_ = SDL_GetTicks();
    return true;
  }

  const std::string& error() const override { return error_; }

  bool poll_event(Event& event) override {
    if (take_posted(event)) return true;
    const Uint32 now = SDL_GetTicks();
    if (now - last_timer_ >= kTimerPeriodMs) {
      last_timer_ += kTimerPeriodMs * ((now - last_timer_) / kTimerPeriodMs);
      event = Event{Event::Timer, Key::Count};
      return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        event = Event{Event::Quit, Key::Count};
        return true;
      }
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        Key key;
        if (!map_key(e.key.keysym.sym, key)) continue;
        if (e.type == SDL_KEYDOWN) {
          keys_.press(key);
          if (is_window_key(key)) {
            event = Event{Event::KeyDown, key};
            return true;
          }
        } else {
          keys_.release(key);
        }
      }
    }
    return false;
  }

  void post_event(const Event& event) override {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(event);
  }

  void set_display(bool fullscreen, int client_width) override {
    fullscreen_ = fullscreen;
    client_width_ = client_width;
    apply_mode();
  }

  void window_position(int& x, int& y) override {
    if (window_ && !fullscreen_) {
      SDL_GetWindowPosition(window_, &x, &y);
    } else {
      x = saved_x_;
      y = saved_y_;
    }
  }

  void move_window(int x, int y) override {
    saved_x_ = x;
    saved_y_ = y;
    if (window_ && !fullscreen_) SDL_SetWindowPosition(window_, x, y);
  }

  void show(const std::uint16_t* pixels, int visible_width) override {
    if (!renderer_) return;
    SDL_UpdateTexture(texture_, nullptr, pixels, kLogicalWidth * 2);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (fullscreen_) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    } else {
      const SDL_Rect src{0, 0, std::min(visible_width, kLogicalWidth), kLogicalHeight};
      SDL_RenderCopy(renderer_, texture_, &src, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }

  bool key_state(Key key) override { return keys_.query(key); }
  void clear_key_latches() override { keys_.clear_latches(); }

  bool open_joystick() override {
    if (SDL_NumJoysticks() < 1) return false;
    joystick_ = SDL_JoystickOpen(0);
    return joystick_ != nullptr;
  }

  bool read_joystick(JoystickState& state) override {
    if (!joystick_ || !SDL_JoystickGetAttached(joystick_)) return false;
    SDL_JoystickUpdate();
    state.x = scale_axis(SDL_JoystickGetAxis(joystick_, 0));
    state.y = scale_axis(SDL_JoystickGetAxis(joystick_, 1));
    for (int b = 0; b < 8; ++b) state.buttons[b] = SDL_JoystickGetButton(joystick_, b) != 0;
    return true;
  }

  void close_joystick() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
  }

  std::int64_t counter() override { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); }
  std::int64_t frequency() override {
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
  }
  void sleep_ticks(std::int64_t ticks) override {
    const std::int64_t ms = ticks * 1000 / frequency();
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }
  bool headless() const override { return false; }
  void begin_frame(long) override {}

 private:
  static int scale_axis(Sint16 v) {
    return std::clamp(static_cast<int>(v) * 1000 / 32767, -1000, 1000);
  }

  // The largest integer scale at which the widest window (640 x 480) still fits the desktop.
  static int fitting_scale() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
    const int s = std::min(bounds.w / kLogicalWidth, (bounds.h - 32) / kLogicalHeight);
    return std::max(1, s);
  }

  void apply_mode() {
    if (!window_) return;
    if (fullscreen_) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
      SDL_RenderSetIntegerScale(renderer_, integer_fits() ? SDL_TRUE : SDL_FALSE);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_RenderSetLogicalSize(renderer_, 0, 0);
      SDL_RenderSetIntegerScale(renderer_, SDL_FALSE);
      SDL_SetWindowSize(window_, client_width_ * scale_, kLogicalHeight * scale_);
      SDL_RenderSetViewport(renderer_, nullptr);
    }
  }

  bool integer_fits() const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    return mode.w >= kLogicalWidth && mode.h >= kLogicalHeight;
  }

  bool take_posted(Event& event) {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    if (posted_.empty()) return false;
    event = posted_.front();
    posted_.erase(posted_.begin());
    return true;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;
  bool video_ = false;
  bool fullscreen_ = true;
  int scale_ = 1;
  int client_width_ = 320;
  int saved_x_ = 0, saved_y_ = 0;
  Uint32 last_timer_ = 0;
  KeyLatch keys_;
  std::mutex posted_mutex_;
  std::vector<Event> posted_;
  std::string error_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() { return std::make_unique<SdlBackend>(); }

}  // namespace nova::platform
