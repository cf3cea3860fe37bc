// The SDL2 backend: window or letterboxed full screen, keys, first joystick, clock.
#include <SDL.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/key_bindings.h"
#include "platform/key_latch.h"
#include "platform/lost_display.h"
#include "platform/platform.h"
#include "platform/read_file.h"
#include "platform/sdl_pad.h"
#include "platform/stop_signals.h"

namespace nova::platform {

namespace {

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;
constexpr Uint32 kTimerPeriodMs = 2000;
// The game controller subsystem brings the joystick one with it, and SDL's database of pads.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override {
    SDL_DelEventWatch(&SdlBackend::watch_window, this);
    pad_.close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(kSubsystems);
  }

  bool open_window(const WindowConfig& config) override {
    drop_unusable_pad_mappings();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
      error_ = std::string("nova: no display (") + SDL_GetError() + "); use --headless";
      return false;
    }
    video_ = true;
    // SDL falls back to drivers that show nothing; without a real display say so, unless
    // such a driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!wanted || !*wanted) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      error_ = "nova: no display (set DISPLAY, or SDL_VIDEODRIVER); use --headless";
      return false;
    }
    scale_ = config.scale > 0 ? config.scale : fitting_scale();
    fullscreen_ = config.fullscreen;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_UNDEFINED), static_cast<int>(SDL_WINDOWPOS_UNDEFINED),
                   client_width_ * scale_, kLogicalHeight * scale_};
    if (fullscreen_) SDL_GetDisplayBounds(0, &place);  // see cover_display
    window_ = SDL_CreateWindow("KORVA-LUMEN NOVA", place.x, place.y, place.w, place.h, flags);
    if (!window_) {
      error_ = std::string("nova: no display (") + SDL_GetError() + "); use --headless";
      return false;
    }
    if (driver && SDL_strcmp(driver, "x11") == 0) end_on_lost_display();
    if (use_gpu() && gpu_may_be_real()) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      if (renderer_ && gl_is_software()) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
      }
      if (renderer_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kLogicalWidth,
                                     kLogicalHeight);
        if (!texture_) {
          SDL_DestroyRenderer(renderer_);
          renderer_ = nullptr;
        }
      }
    }
    // Without a real GPU, scaling on the CPU into the window's own surface is several times
    // cheaper than an emulated one.
    if (!renderer_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!renderer_ && !SDL_GetWindowSurface(window_)) {
      error_ = std::string("nova: cannot draw to the display (") + SDL_GetError() + ")";
      return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    tighten_timer_slack();
    SDL_AddEventWatch(&SdlBackend::watch_window, this);
    apply_mode();
    last_timer_ = SDL_GetTicks();
    return true;
  }

  const std::string& error() const override { return error_; }

  bool poll_event(Event& event) override {
    if (take_stop_request()) {  // SIGTERM, SIGINT: as closing the window
      event = Event{Event::Quit, Key::Count};
      return true;
    }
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
      // The picture is laid out again from the size the window now has.
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surface_geometry_ = {};
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        if (key_event(e.key.keysym.sym, e.type == SDL_KEYDOWN, event)) return true;
      } else if (e.type == SDL_JOYDEVICEADDED) {
        pad_.device_added();
      }
    }
    settle_window_place();
    return false;
  }

  // A window manager puts its frame back around a window that leaves full screen a moment
  // later; until then SDL knows no frame, and the first move puts the frame, not the client
  // area, at the place asked for. The place is asked for again (a few times, for a second) while
  // the window stands elsewhere.
  void settle_window_place() {
    if (place_asks_left_ == 0 || fullscreen_ || !window_) return;
    if (SDL_GetTicks() - place_asked_at_ > 1000) {
      place_asks_left_ = 0;
      return;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    if (x == window_place_x_ && y == window_place_y_) return;
    SDL_SetWindowPosition(window_, window_place_x_, window_place_y_);
    --place_asks_left_;
  }

  void post_event(const Event& event) override {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(event);
  }

  void set_display(bool fullscreen, int client_width) override {
    // Full screen and back puts the window where it was: going full screen moves and stretches
    // it over the desktop (see cover_display), and a window manager that remembers a place
    // remembers that one.
    const bool to_fullscreen = fullscreen && !fullscreen_;
    const bool to_window = !fullscreen && fullscreen_;
    if (to_fullscreen && window_) {
      SDL_GetWindowPosition(window_, &window_place_x_, &window_place_y_);
      window_place_known_ = true;
    }
    fullscreen_ = fullscreen;
    client_width_ = client_width;
    apply_mode();
    if (to_window && window_) {
      if (!window_place_known_) {
        // A game started full screen has no place yet: the middle of the desktop shows the whole
        // window, title bar and all.
        SDL_Rect bounds{0, 0, 0, 0};
        SDL_GetDisplayBounds(0, &bounds);
        window_place_x_ = bounds.x + std::max(0, (bounds.w - client_width_ * scale_) / 2);
        window_place_y_ = bounds.y + std::max(0, (bounds.h - kLogicalHeight * scale_) / 2);
      }
      SDL_SetWindowPosition(window_, window_place_x_, window_place_y_);
      place_asks_left_ = 5;
      place_asked_at_ = SDL_GetTicks();
    }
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
    if (!renderer_) {
      show_on_surface(pixels, visible_width);
      return;
    }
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

  bool open_joystick() override { return video_ && pad_.open(); }
  bool read_joystick(JoystickState& state) override { return pad_.read(state); }
  void close_joystick() override { pad_.close(); }

  std::int64_t counter() override { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); }
  std::int64_t frequency() override { return static_cast<std::int64_t>(SDL_GetPerformanceFrequency()); }
  void sleep_ticks(std::int64_t ticks) override {
    const std::int64_t us = ticks * 1000000 / frequency();
    if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
  }
  bool headless() const override { return false; }
  void begin_frame(long) override {}

 private:
  // A game control follows the key it is bound to (one key may carry several controls); a
  // window key or a viewer key also reaches the window procedure when it goes down.
  bool key_event(SDL_Keycode code, bool down, Event& event) {
    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
      if (bound_key_code(static_cast<Key>(k)) != code) continue;
      if (down) {
        keys_.press(static_cast<Key>(k));
      } else {
        keys_.release(static_cast<Key>(k));
      }
    }
    Key key;
    if (!window_key_from_code(code, key)) {
      if (!down || !viewer_key_from_code(code, key)) return false;
      event = Event{Event::KeyDown, key};
      return true;
    }
    if (!down) {
      keys_.release(key);
      return false;
    }
    keys_.press(key);
    event = Event{Event::KeyDown, key};
    return true;
  }

  // A sleep ends up to the thread's timer slack late (50 us by default), and the pacing spins
  // only the last 50 us of a frame's wait: the main thread asks for 1 us.
  static void tighten_timer_slack() {
#if defined(__linux__)
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
  }

  // SDL reads the pad mappings file named by the setting itself, waiting on whatever it opens:
  // a name of anything but a regular file of a sensible size is dropped with a word.
  static void drop_unusable_pad_mappings() {
    const char* const setting = "SDL_GAMECONTROLLERCONFIG_FILE";
    const char* file = SDL_getenv(setting);
    if (!file || !*file) return;
    const FileRead r = read_regular_file(file, 4u << 20);
    if (r.ok || r.missing) return;
    std::fprintf(stderr, "nova: %s '%s' is not used: %s\n", setting, file, r.reason.c_str());
    ::unsetenv(setting);
  }

  // The largest integer scale at which the widest window (640 x 480) still fits the desktop.
  static int fitting_scale() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
    const int s = std::min(bounds.w / kLogicalWidth, (bounds.h - 32) / kLogicalHeight);
    return std::max(1, s);
  }

  // Without a window manager nobody acts on SDL's full-screen request: the window keeps its
  // size and place while SDL lays the picture out for the whole desktop, so only a corner of it
  // shows. Giving the window the desktop's place before the request makes the two agree, with a
  // window manager or without one.
  void cover_display() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return;
    const int index = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0) return;
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  }

  void apply_mode() {
    if (!window_) return;
    surface_geometry_ = {};
    if (fullscreen_) cover_display();
    if (!renderer_) {
      SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      if (!fullscreen_) SDL_SetWindowSize(window_, client_width_ * scale_, kLogicalHeight * scale_);
      return;
    }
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

  // NOVA_PRESENT=cpu forces the CPU path; =gpu keeps any renderer, even an emulated one.
  static bool use_gpu() {
    const char* mode = SDL_getenv("NOVA_PRESENT");
    return !(mode && SDL_strcmp(mode, "cpu") == 0);
  }

  // A GPU needs a device node: a DRM render node, or NVIDIA's own. Without one (virtual machines,
  // servers) any renderer would be emulated on the CPU, and creating one just to ask costs tens
  // of megabytes and up to a quarter of a second; the settings that force Mesa's software
  // renderers say as much. Where a device exists, the renderer's name decides (gl_is_software),
  // which also catches a virtual X server on a machine with a GPU.
  static bool gpu_may_be_real() {
    const char* mode = SDL_getenv("NOVA_PRESENT");
    if (mode && SDL_strcmp(mode, "gpu") == 0) return true;
    const char* software = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software && *software && SDL_strcmp(software, "0") != 0) return false;
    const char* gallium = SDL_getenv("GALLIUM_DRIVER");
    if (gallium && (SDL_strstr(gallium, "llvmpipe") || SDL_strstr(gallium, "softpipe"))) return false;
    for (int node = 128; node < 136; ++node) {
      const std::string path = "/dev/dri/renderD" + std::to_string(node);
      if (::access(path.c_str(), R_OK | W_OK) == 0) return true;
    }
    return ::access("/dev/nvidia0", R_OK | W_OK) == 0;
  }

  bool gl_is_software() const {
    const char* mode = SDL_getenv("NOVA_PRESENT");
    if (mode && SDL_strcmp(mode, "gpu") == 0) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    const char* name = reinterpret_cast<const char*>(get_string(0x1F01));  // GL_RENDERER
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "Software"));
  }

  // Nearest-neighbour scaling of the visible picture into the window surface: integer where
  // it fits, centred with black bars in full screen.
  void show_on_surface(const std::uint16_t* pixels, int visible_width) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out) return;
    const int src_w = fullscreen_ ? kLogicalWidth : std::min(visible_width, kLogicalWidth);
    const int src_h = kLogicalHeight;
    if (surface_geometry_.out != out || surface_geometry_.w != out->w || surface_geometry_.h != out->h ||
        surface_geometry_.src_w != src_w || surface_geometry_.format != out->format->format) {
      prepare_surface(out, src_w, src_h);
    }
    const bool whole = !shown_valid_;  // the bars around the picture too
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    const Geometry& g = surface_geometry_;
    auto* base = static_cast<std::uint8_t*>(out->pixels);
    int previous = -1, from = 0, to = 0;
    SDL_Rect changed{g.dst_w, g.dst_h, 0, 0};  // corners, made a rectangle below
    for (int y = 0; y < g.dst_h; ++y) {
      auto* dst = reinterpret_cast<std::uint32_t*>(base + (g.dst_y + y) * out->pitch) + g.dst_x;
      const int sy = y_map_[y];
      if (sy != previous) {
        const std::uint16_t* src = pixels + sy * kLogicalWidth;
        changed_columns(src, sy, src_w, from, to);
        convert_columns(dst, src, from, to);
        previous = sy;
      } else if (from < to) {
        std::copy(dst - out->pitch / 4 + from, dst - out->pitch / 4 + to, dst + from);
      }
      if (from < to) {
        changed.x = std::min(changed.x, from), changed.w = std::max(changed.w, to);
        changed.y = std::min(changed.y, y), changed.h = y + 1;
      }
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    shown_valid_ = true;
    if (whole) {
      SDL_UpdateWindowSurface(window_);
      return;
    }
    if (changed.w <= changed.x) return;  // the same picture as before
    changed = SDL_Rect{g.dst_x + changed.x, g.dst_y + changed.y, changed.w - changed.x, changed.h - changed.y};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
  }

  // A window shown again, uncovered or resized gets the whole picture at its next frame.
  static int watch_window(void* self, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT &&
        (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SHOWN ||
         e->window.event == SDL_WINDOWEVENT_RESTORED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      static_cast<SdlBackend*>(self)->shown_valid_ = false;
    return 0;
  }

  // The destination columns [from, to) of the row that differ from the row shown last (a
  // picture's unchanged parts, such as the black sides in full screen, are not converted again),
  // remembering the new row. Only scaled pictures are compared: one pixel per pixel costs less to
  // convert than to compare.
  void changed_columns(const std::uint16_t* src, int sy, int src_w, int& from, int& to) {
    const Geometry& g = surface_geometry_;
    if (g.integer_scale == 1) {
      from = 0, to = g.dst_w;
      return;
    }
    std::uint16_t* last = shown_.data() + static_cast<std::size_t>(sy) * kLogicalWidth;
    int a = 0, b = src_w;
    if (shown_valid_) {
      while (a + 4 <= b && std::memcmp(src + a, last + a, 8) == 0) a += 4;
      while (a < b && src[a] == last[a]) ++a;
      while (b - 4 >= a && std::memcmp(src + b - 4, last + b - 4, 8) == 0) b -= 4;
      while (b > a && src[b - 1] == last[b - 1]) --b;
    }
    std::memcpy(last + a, src + a, static_cast<std::size_t>(b - a) * sizeof *src);
    if (a == b) {
      from = to = 0;
    } else if (g.integer_scale > 0) {
      from = a * g.integer_scale, to = b * g.integer_scale;
    } else {
      from = 0, to = g.dst_w;  // a shrunk picture is converted whole
    }
  }

  // Nearest-neighbour conversion of the destination columns [from, to): computed channel by
  // channel, eight pixels a step, for the common 32-bit desktops at an integer scale, else
  // through the table.
  void convert_columns(std::uint32_t* dst, const std::uint16_t* src, int from, int to) const {
    const Geometry& g = surface_geometry_;
    if (!g.direct_rgb || g.integer_scale <= 0) {
      for (int x = from; x < to; ++x) dst[x] = lut_[src[x_map_[x]]];
      return;
    }
    typedef std::uint16_t u16x8 __attribute__((vector_size(16)));
    typedef std::uint32_t u32x4 __attribute__((vector_size(16)));
    const int s = g.integer_scale;
    int sx = from / s;
    const int end = to / s;
    const std::uint16_t alpha_high = static_cast<std::uint16_t>(g.alpha_bits >> 16);
    for (; s <= 2 && sx + 8 <= end; sx += 8) {
      u16x8 p;
      std::memcpy(&p, src + sx, sizeof p);
      const u16x8 r = p >> 11, gr = (p >> 5) & 63, b = p & 31;
      const u16x8 low = ((gr << 2) | (gr >> 4)) << 8 | (b << 3) | (b >> 2);  // green, blue
      const u16x8 high = ((r << 3) | (r >> 2)) | (u16x8{} + alpha_high);     // alpha, red
      const u32x4 first = (u32x4)__builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11);
      const u32x4 second = (u32x4)__builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15);
      std::uint32_t* out = dst + sx * s;
      if (s == 1) {
        std::memcpy(out, &first, sizeof first);
        std::memcpy(out + 4, &second, sizeof second);
      } else {
        const u32x4 parts[4] = {
            __builtin_shufflevector(first, first, 0, 0, 1, 1), __builtin_shufflevector(first, first, 2, 2, 3, 3),
            __builtin_shufflevector(second, second, 0, 0, 1, 1), __builtin_shufflevector(second, second, 2, 2, 3, 3)};
        std::memcpy(out, parts, sizeof parts);
      }
    }
    for (; sx < end; ++sx) {
      const std::uint32_t p = src[sx], r = p >> 11, gr = (p >> 5) & 63, b = p & 31;
      const std::uint32_t c =
          g.alpha_bits | ((r << 3) | (r >> 2)) << 16 | ((gr << 2) | (gr >> 4)) << 8 | ((b << 3) | (b >> 2));
      for (int k = 0; k < s; ++k) dst[sx * s + k] = c;
    }
  }

  void prepare_surface(SDL_Surface* out, int src_w, int src_h) {
    Geometry& g = surface_geometry_;
    g = Geometry{out, out->w, out->h, src_w, out->format->format};
    if (out->format->BytesPerPixel != 4) {
      g.dst_w = g.dst_h = 0;  // unusual desktops: nothing shown rather than a wrong picture
      return;
    }
    const int s = std::min(out->w / src_w, out->h / src_h);
    if (s >= 1) {
      g.dst_w = src_w * s;
      g.dst_h = src_h * s;
    } else {  // smaller than the picture: shrink, keeping the aspect
      g.dst_w = std::min(out->w, out->h * src_w / src_h);
      g.dst_h = g.dst_w * src_h / src_w;
    }
    g.dst_x = (out->w - g.dst_w) / 2;
    g.dst_y = (out->h - g.dst_h) / 2;
    x_map_.resize(g.dst_w);
    y_map_.resize(g.dst_h);
    for (int x = 0; x < g.dst_w; ++x) x_map_[x] = x * src_w / g.dst_w;
    for (int y = 0; y < g.dst_h; ++y) y_map_[y] = y * src_h / g.dst_h;
    g.integer_scale = s >= 1 ? s : 0;
    prepare_colours(out->format);
    shown_.assign(static_cast<std::size_t>(kLogicalWidth) * kLogicalHeight, 0);
    shown_valid_ = false;  // the first picture is converted whole
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
  }

  // 8-bit channels from 5 and 6 bits, the top bits repeated below. Desktops with 8 bits per
  // channel in the usual places take them computed at integer scales; everything else goes
  // through a table of every colour.
  void prepare_colours(const SDL_PixelFormat* format) {
    Geometry& g = surface_geometry_;
    g.direct_rgb = format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 && format->Bmask == 0xFF;
    g.alpha_bits = SDL_MapRGB(format, 0, 0, 0);
    if (g.direct_rgb && g.integer_scale > 0) return;
    lut_.resize(65536);
    for (int v = 0; v < 65536; ++v) {
      const int r = (v >> 11) & 31, gr = (v >> 5) & 63, b = v & 31;
      lut_[v] = SDL_MapRGB(format, static_cast<Uint8>((r << 3) | (r >> 2)), static_cast<Uint8>((gr << 2) | (gr >> 4)),
                           static_cast<Uint8>((b << 3) | (b >> 2)));
    }
  }

  struct Geometry {
    SDL_Surface* out = nullptr;
    int w = 0, h = 0, src_w = 0;
    Uint32 format = 0;
    int dst_x = 0, dst_y = 0, dst_w = 0, dst_h = 0;
    int integer_scale = 0;    // 0: shrunk below one pixel per pixel
    bool direct_rgb = false;  // 8-bit channels as 0xRRGGBB (plus alpha_bits)
    Uint32 alpha_bits = 0;
  };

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
  SdlPad pad_;
  bool video_ = false;
  bool fullscreen_ = true;
  int scale_ = 1;
  int client_width_ = 320;
  int saved_x_ = 0, saved_y_ = 0;
  int window_place_x_ = 0, window_place_y_ = 0;  // the window's place before full screen
  bool window_place_known_ = false;
  int place_asks_left_ = 0;  // see settle_window_place
  Uint32 place_asked_at_ = 0;
  Uint32 last_timer_ = 0;
  KeyLatch keys_;
  Geometry surface_geometry_;
  std::vector<std::uint32_t> lut_;
  std::vector<int> x_map_, y_map_;
  std::vector<std::uint16_t> shown_;  // the picture shown last, for the rows that changed
  bool shown_valid_ = false;
  std::mutex posted_mutex_;
  std::vector<Event> posted_;
  std::string error_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() { return std::make_unique<SdlBackend>(); }

}  // namespace nova::platform
