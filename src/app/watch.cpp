// The replay viewer: the watched game's position, its speed and pause, seeking by playing the
// game again from its start without showing it, and the picture with the overlays.
#include "app/watch.h"

#include <algorithm>
#include <cstdio>

#include "app/replay_verification.h"
#include "app/watch_overlay.h"
#include "core/modes.h"
#include "core/pacing.h"
#include "core/state_dump.h"
#include "game/world/world.h"
#include "input/controls.h"
#include "input/replay.h"
#include "render/display.h"
#include "render/gfx.h"
#include "render/pixel_work.h"

namespace nova {

namespace {

constexpr double kSpeeds[] = {0.25, 0.5, 1, 2, 4, 8};
constexpr const char* kSpeedNames[] = {"0.25X", "0.5X", "1X", "2X", "4X", "8X"};
constexpr int kNormalSpeed = 2;
constexpr int kSpeedCount = static_cast<int>(sizeof kSpeeds / sizeof kSpeeds[0]);
// The last frames of a seek are drawn: the frame before the target clears the back buffer as
// a straight play does, so the target is drawn onto what it would be drawn onto.
constexpr long kDrawnFramesOfSeek = 3;

struct WatchState {
  bool on = false;
  bool window = false;
  WatchFrameRunner run = nullptr;
  long frame = 0;            // the last frame run
  bool frame_shown = false;  // and it was drawn and shown (not only passed by)
  long last = 0;             // the game-over frame; 0 while unknown
  long boss_entry = 0;       // the first boss-phase frame; 0 when none (or unknown)
  bool scanned = false;      // the whole game has been run once: last and boss_entry are known
  bool paused = false;
  int speed = kNormalSpeed;
  double due = 0;  // frames owed at the current speed
  bool bar = false, inputs = false, hit_boxes = false;
  // What the program start left for the first frame, put back at every new start.
  FrameCounterSet counters;
  int start_title_counter = 0;
  int start_clear_pending = 0;
};

WatchState Watch;

bool game_over_reached() { return verification_over(); }

// Back to the moment before the first frame: the title about to start the demo, which then
// reloads the file, seeds the generator from it and resets the whole world.
void restart() {
  FrameCounters = Watch.counters;
  GameMode = MODE_TITLE;
  attract_demo = 0;
  play_setup_pending = 0;
  picture_pages = 0;
  world_frozen = 0;
  boss_phase = 0;
  StageClock = 0;
  title_counter = Watch.start_title_counter;
  clear_pending = Watch.start_clear_pending;
  Watch.frame = 0;
}

// Runs the frames up to `target` (restarting when it lies behind), the last ones drawn; stops
// early at the game over. The target is shown (its outputs written) unless `quiet`. Returns
// whether the target was reached.
bool run_to(long target, bool quiet = false) {
  if (target <= Watch.frame) restart();
  if (target <= Watch.frame) return true;
  const long first = Watch.frame + 1;
  const long drawn_from = std::max(first, target - kDrawnFramesOfSeek + 1);
  const bool dark = drawn_from > first;
  set_pixel_work(!dark);
  for (long f = first; f <= target; ++f) {
    if (dark && f == drawn_from) {
      set_pixel_work(true);
      // The pictures loaded while nothing was drawn (a new game's, the boss's) are loaded
      // again for where the game now stands, as after a display switch.
      if (GameMode == MODE_PLAY) reload_play_pictures(play_pictures_now());
    }
    Watch.frame = f;
    Watch.run(f, f == target && !quiet);
    if (GameMode == MODE_PLAY && boss_phase && Watch.boss_entry == 0) Watch.boss_entry = f;
    if (f >= WATCH_FIRST_PLAY_FRAME && game_over_reached()) {
      if (Watch.last == 0) Watch.last = f;
      break;
    }
    if (f >= VERIFY_FRAME_LIMIT) {
      Watch.last = f;
      break;
    }
  }
  set_pixel_work(true);
  Watch.frame_shown = Watch.frame == target && !quiet && Watch.frame >= drawn_from;
  return Watch.frame == target;
}

// The game over, found by one run through the whole game; the boss's entry comes with it.
// Unless a seek follows at once, the watch comes back to its frame (shown already).
enum class Then { COME_BACK, SEEK };
void scan(Then then) {
  if (Watch.scanned) return;
  const long back_to = Watch.frame;
  Watch.boss_entry = 0;
  run_to(VERIFY_FRAME_LIMIT, true);
  Watch.scanned = true;
  if (Watch.last == 0) Watch.last = Watch.frame;
  if (then == Then::COME_BACK && back_to > 0 && back_to < Watch.frame) run_to(back_to, true);
}

void seek(long target) {
  if (Watch.last > 0) target = std::min(target, Watch.last);
  target = std::max(target, WATCH_FIRST_PLAY_FRAME);
  if (target == Watch.frame && Watch.frame_shown) return;
  // A game that ends short of the target is sought again to its game over, so that frame is
  // the one drawn.
  if (!run_to(target) || !Watch.frame_shown) run_to(Watch.frame);
  Watch.due = 0;
}

long tenth_of_game(int tenth) {
  scan(Then::SEEK);
  return WATCH_FIRST_PLAY_FRAME + (Watch.last - WATCH_FIRST_PLAY_FRAME) * tenth / 10;
}

}  // namespace

int begin_watch(const std::string& file, bool window) {
  if (const int status = check_replay_for_play(file)) return status;
  Watch = WatchState{};
  Watch.on = true;
  Watch.window = window;
  Watch.bar = Watch.inputs = window;
  // The demo plays on past its usual end to the game over, and the prompt there never answers.
  replay_verification = 1;
  set_device_input(false);
  return 0;
}

bool watching() { return Watch.on; }

void start_watch(long seek_to, WatchFrameRunner run) {
  Watch.run = run;
  Watch.counters = FrameCounters;
  Watch.start_title_counter = title_counter;
  Watch.start_clear_pending = clear_pending;
  if (Watch.window) scan(Then::SEEK);
  if (seek_to <= 1) {
    run_to(1);
    run_to(WATCH_FIRST_PLAY_FRAME);
  } else {
    seek(seek_to);
  }
}

void watch_display_switched() {
  // The new surfaces are empty: a paused watch draws its frame again.
  if (!Watch.paused && !watch_at_end()) return;
  run_to(Watch.frame);
}

long watch_frame() { return Watch.frame; }
bool watch_at_end() { return Watch.last > 0 && Watch.frame >= Watch.last; }

void watch_key(platform::Key key) {
  using platform::Key;
  const long frame = Watch.frame;
  switch (key) {
    case Key::Space:
      Watch.paused = !Watch.paused;
      Watch.due = 0;
      break;
    case Key::Period:
      if (Watch.paused && !watch_at_end()) seek(frame + 1);
      break;
    case Key::Plus:
      Watch.speed = std::min(Watch.speed + 1, kSpeedCount - 1);
      break;
    case Key::Minus:
      Watch.speed = std::max(Watch.speed - 1, 0);
      break;
    case Key::Left:
      seek(frame - 10 * WATCH_FRAMES_PER_SECOND);
      break;
    case Key::Right:
      seek(frame + 10 * WATCH_FRAMES_PER_SECOND);
      break;
    case Key::PageUp:
      seek(frame - 60 * WATCH_FRAMES_PER_SECOND);
      break;
    case Key::PageDown:
      seek(frame + 60 * WATCH_FRAMES_PER_SECOND);
      break;
    case Key::Home:
      seek(WATCH_FIRST_PLAY_FRAME);
      break;
    case Key::End:
      scan(Then::SEEK);
      seek(Watch.last);
      break;
    case Key::H:
      Watch.hit_boxes = !Watch.hit_boxes;
      break;
    case Key::I:
      Watch.inputs = !Watch.inputs;
      break;
    case Key::B:
      Watch.bar = !Watch.bar;
      if (Watch.bar) scan(Then::COME_BACK);
      break;
    default:
      if (key >= Key::Digit1 && key <= Key::Digit9)
        seek(tenth_of_game(static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1));
      break;
  }
}

void watch_tick() {
  if (Watch.paused || watch_at_end()) return;
  Watch.due += kSpeeds[Watch.speed];
  while (Watch.due >= 1 && !watch_at_end()) {
    Watch.due -= 1;
    run_to(Watch.frame + 1);
  }
}

int compose_watch_picture(Surface& out) {
  const bool full = DisplayMode == DISPLAY_FULLSCREEN;
  const int width = full ? PRIMARY_WIDTH : visible_width();
  if (out.width != PRIMARY_WIDTH || out.height != PRIMARY_HEIGHT) out = Surface(PRIMARY_WIDTH, PRIMARY_HEIGHT);
  if (full) {
    if (const Surface* primary = primary_surface()) out.pixels = primary->pixels;
  } else if (const std::uint16_t* picture = window_picture(width)) {
    std::copy(picture, picture + PRIMARY_WIDTH * PRIMARY_HEIGHT, out.pixels.begin());
  }
  const int x0 = full ? 160 : 0;
  if (Watch.hit_boxes && GameMode == MODE_PLAY) draw_hit_boxes(out, x0);
  if (Watch.inputs) {
    if (full) {
      draw_input_display(out, 496, 400, ControlWord);
    } else {
      draw_input_display(out, 8, 380, ControlWord);
    }
  }
  if (Watch.bar) {
    WatchBarInfo info;
    info.frame = Watch.frame;
    info.first = WATCH_FIRST_PLAY_FRAME;
    info.last = Watch.last;
    info.boss_entry = Watch.boss_entry;
    info.speed = kSpeedNames[Watch.speed];
    info.paused = Watch.paused;
    if (full) {
      draw_watch_bar(out, Rect{8, 456, 152, 464}, info, false);
    } else {
      // Short of the life gauge in the bottom right corner.
      draw_watch_bar(out, Rect{8, 466, 212, 472}, info, true);
    }
  }
  return width;
}

void dump_watch_state(StateWriter& w) {
  w.begin_object("watch");
  w.field("frame", static_cast<long long>(Watch.frame));
  w.field("game_over_frame", static_cast<long long>(Watch.last));
  w.field("boss_entry_frame", static_cast<long long>(Watch.boss_entry));
  w.field("paused", Watch.paused ? 1 : 0);
  w.field("speed", kSpeedNames[Watch.speed]);
  w.field("bar", Watch.bar ? 1 : 0);
  w.field("inputs", Watch.inputs ? 1 : 0);
  w.field("hit_boxes", Watch.hit_boxes ? 1 : 0);
  w.end_object();
}

bool watch_overlays_on() { return Watch.bar || Watch.inputs || Watch.hit_boxes; }

}  // namespace nova
