// Start-up in its fixed order, the main loop, the window keys and the teardown.
#include "app/app.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/frame_order.h"
#include "app/frame_report.h"
#include "app/practice_from.h"
#include "app/replay_verification.h"
#include "app/startup_notice.h"
#include "app/watch.h"
#include "app/world_dump.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "audio/sound_log.h"
#include "core/modes.h"
#include "core/pacing.h"
#include "core/practice.h"
#include "core/random.h"
#include "core/startup_warnings.h"
#include "frontend/game_data.h"
#include "frontend/title.h"
#include "game/panel/score.h"
#include "game/world/world.h"
#include "input/controls.h"
#include "input/key_settings.h"
#include "input/replay.h"
#include "platform/audio_device.h"
#include "platform/folder_lock.h"
#include "platform/replace_file.h"
#include "platform/stop_signals.h"
#include "platform/write_file.h"
#include "render/display.h"
#include "render/draw_log.h"
#include "render/gfx.h"
#include "render/pixel_work.h"
#include "render/png.h"

namespace nova {

int running = 1;

namespace {

FrameObserver frame_observer = nullptr;

// --sound-log: the frame being run and the open file.
long sound_log_frame = 0;
std::FILE* sound_log = nullptr;

void write_sound_call(const SoundCall& c) {
  if (!sound_log) return;
  std::fprintf(sound_log, "%ld %s", sound_log_frame, c.operation);
  if (c.piece) {
    std::fprintf(sound_log, " piece=%s\n", c.piece);
  } else if (c.channel < 0) {
    std::fputc('\n', sound_log);
  } else if (std::string(c.operation) == "play_sound") {
    std::fprintf(sound_log, " channel=%d mode=%d silenced=%d\n", c.channel, c.mode, c.silenced);
  } else {
    std::fprintf(sound_log, " channel=%d frequency=%d volume=%d pan=%d silenced=%d\n", c.channel, c.frequency, c.volume,
                 c.pan, c.silenced);
  }
}

// Without a device nobody pulls the sound: the voices are played on by one frame's worth of
// output at the current frame rate, so a channel's status runs as it would with a device.
void play_one_frame_of_sound() {
  static long remainder = 0;
  remainder += platform::AUDIO_RATE;
  const long frames = remainder / frame_rate;
  remainder -= frames * frame_rate;
  play_channels_without_device(static_cast<int>(frames));
}

const char* const kSoundFiles[9] = {"SOUND\\shot.wav",  "SOUND\\damege.wav", "SOUND\\baku.wav",
                                    "SOUND\\bakub.wav", "SOUND\\panch.wav",  "SOUND\\bomb.wav",
                                    "SOUND\\blood.wav", "SOUND\\boss.wav",   "SOUND\\hand.wav"};

class PlatformClock final : public FrameClock {
 public:
  std::int64_t counter() override { return platform::backend().counter(); }
  void sleep(std::int64_t ticks) override { platform::backend().sleep_ticks(ticks); }
};

// F1: tear the display down and build it again in the other mode, keeping the game state.
void switch_display() {
  const bool to_fullscreen = DisplayMode == DISPLAY_WINDOWED;
  release_display_objects();
  DisplayMode = to_fullscreen ? DISPLAY_FULLSCREEN : DISPLAY_WINDOWED;
  set_display_mode();
  create_3d_device();
  if (GameMode == MODE_PLAY) {
    create_play_surface_set();
    reload_play_pictures(play_pictures_now());
  } else {
    create_title_surface_set();
    load_title_pictures();
    title_pictures_reloaded();
  }
  if (to_fullscreen) {
    clear_pending = 1;
  } else {
    // The platform layer puts the window back where it was before full screen: a move to the
    // corner of the desktop would hide its title bar under a window manager.
    if (GameMode == MODE_PLAY) clear_screen();
  }
  apply_display_to_window();
}

// A file the command line asked for that could not be written ends the run at once, and the
// process exits with status 1 (error is the errno of the failure, 0 when there is none). Every
// file that failed is named, once.
int output_status = 0;
std::vector<std::string> failed_outputs;

void output_failed(const char* what, const std::string& file, int error) {
  output_status = 1;
  running = 0;
  const std::string key = std::string(what) + '\n' + file;
  if (std::find(failed_outputs.begin(), failed_outputs.end(), key) != failed_outputs.end()) return;
  failed_outputs.push_back(key);
  std::fprintf(stderr, "nova: cannot write %s '%s'%s%s\n", what, file.c_str(), error ? ": " : "",
               error ? std::strerror(error) : "");
}

// --draw-log: the drawing calls of the frames asked for.
std::FILE* open_draw_log(const Options& o, long frame) {
  for (const auto& [at, file] : o.draw_logs) {
    if (at != frame) continue;
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) output_failed("draw log", file, errno);
    return f;
  }
  return nullptr;
}

// Headless outputs of one frame: state dumps and screenshots asked for on the command line.
void write_frame_outputs(const Options& o, long frame) {
  for (const auto& [at, file] : o.states) {
    if (at != frame) continue;
    const std::string json = state_json();
    const int error = platform::write_file(file, json.data(), json.size());
    if (error) output_failed("state file", file, error);
  }
  for (const auto& [at, file] : o.screenshots) {
    if (at != frame) continue;
    bool ok = false;
    errno = 0;
    if (watching() && watch_overlays_on()) {
      Surface picture;
      const int width = compose_watch_picture(picture);
      Surface shown(width, 480);
      for (int y = 0; y < 480; ++y) std::copy(picture.row(y), picture.row(y) + width, shown.row(y));
      ok = write_png(file, shown, width, 480);
    } else if (const Surface* primary = primary_surface()) {
      const int width = visible_width();
      const int left = DisplayMode == DISPLAY_FULLSCREEN && width == 320 ? 160 : 0;
      Surface shown(width, 480);
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < width; ++x) shown.at(x, y) = primary->at(left + x, y);
      ok = write_png(file, shown, width, 480);
    }
    if (!ok) output_failed("screenshot", file, errno);
  }
}

// Outputs of frames the run never reached were not written either.
void report_unreached_outputs(const Options& o, long last_frame) {
  for (const auto& [at, file] : o.states)
    if (at > last_frame) output_failed("state file", file, 0);
  for (const auto& [at, file] : o.screenshots)
    if (at > last_frame) output_failed("screenshot", file, 0);
  for (const auto& [at, file] : o.draw_logs)
    if (at > last_frame) output_failed("draw log", file, 0);
  if (output_status && last_frame > 0) std::fprintf(stderr, "nova: the run ended after frame %ld\n", last_frame);
}

// A headless run's calendar: a fixed day, advanced by the frame clock.
std::int64_t headless_calendar_seconds() {
  platform::Backend& b = platform::backend();
  return 1767225600 + b.counter() / b.frequency();
}

void show_frame() {
  platform::Backend& b = platform::backend();
  if (b.headless() || !Display.primary) return;
  if (watching()) {
    static Surface shown;
    const int width = compose_watch_picture(shown);
    b.show(shown.pixels.data(), width);
    return;
  }
  if (DisplayMode == DISPLAY_FULLSCREEN) {
    b.show(with_startup_notice(primary_surface()->pixels.data(), 640, true, b.counter()), 640);
  } else if (const std::uint16_t* pixels = window_picture(visible_width())) {
    b.show(with_startup_notice(pixels, visible_width(), false, b.counter()), visible_width());
  }
}

// What the frames of a run write, for run_game_frame.
struct RunOutputs {
  const Options* options = nullptr;
  std::FILE* hash_every = nullptr;
  bool sound_without_device = false;
};
RunOutputs Run;

// One frame of the game: the title or play frame and, when shown, the outputs asked for.
void run_game_frame(long frame, bool shown) {
  const Options& o = *Run.options;
  sound_log_frame = frame;
  std::FILE* draw_log = shown ? open_draw_log(o, frame) : nullptr;
  set_draw_log(draw_log);
  if (GameMode == MODE_TITLE) {
    run_title_frame();
  } else if (GameMode == MODE_PLAY) {
    run_play_frame();
  }
  set_draw_log(nullptr);
  if (draw_log && std::fclose(draw_log) != 0) {
    for (const auto& [at, file] : o.draw_logs)
      if (at == frame) output_failed("draw log", file, errno);
  }
  if (Run.sound_without_device) play_one_frame_of_sound();
  if (Display.direct_draw && !play_setup_pending) restore_lost_surfaces();
  run_practice_start();
  if (!shown) return;
  write_frame_outputs(o, frame);
  if (Run.hash_every &&
      (std::fprintf(Run.hash_every, "%ld %.0f %016" PRIx64 "\n", frame, StageClock, state_hash()) < 0 ||
       std::ferror(Run.hash_every)))
    output_failed("hash file", o.hash_every, errno);
  // A watch in a window is driven by hand: the list follows the frames it shows as they come.
  if (Run.hash_every && watching() && !platform::backend().headless()) std::fflush(Run.hash_every);
  if (frame_observer) frame_observer(frame);
}

}  // namespace

void set_frame_observer(FrameObserver observer) { frame_observer = observer; }

void window_proc(const platform::Event& event) {
  using platform::Event;
  using platform::Key;
  switch (event.type) {
    case Event::Quit:
      running = 0;  // the loop ends after the current pass
      return;
    case Event::Timer:
      limiter_display = 0;
      return;
    case Event::MusicDone:
      on_music_notify();
      return;
    case Event::KeyDown:
      break;
    default:
      return;
  }
  // Watching a replay, only Esc and F1 keep their meaning; every other key is the viewer's.
  if (watching() && event.key != Key::Esc && event.key != Key::F1) {
    watch_key(event.key);
    return;
  }
  switch (event.key) {
    case Key::Esc:
      running = 0;
      break;
    case Key::F1:
      switch_display();
      if (watching()) watch_display_switched();
      break;
    case Key::F2:
      title_counter = 0;
      colour_option = colour_option ? 0 : 1;
      break;
    case Key::F5:
      if (GameMode == MODE_TITLE) {
        load_replay();
        title_counter = 6300;
      }
      break;
    case Key::F6:
      if (GameMode == MODE_TITLE) {
        load_demo_replay();
        title_counter = 6300;
      }
      break;
    case Key::F11:
      if (!picture_pages) limiter_slower();
      break;
    case Key::F12:
      if (!picture_pages) limiter_faster();
      break;
    default:
      break;
  }
}

int win_main(const Options& o) {
  output_status = 0;
  failed_outputs.clear();
  platform::install_stop_signals();
  // A replay to verify is checked whole before anything starts.
  if (!o.verify.empty()) {
    if (const int status = begin_verification(o.verify)) return status;
  }
  // A demo file from outside is played only if a game could have written it.
  if (!o.demo.empty() && o.verify.empty() && o.watch.empty()) {
    const ReplayCheck check = check_replay_file(o.demo.c_str(), false);
    if (check.fault != ReplayFault::NONE && check.fault != ReplayFault::UNREADABLE) {
      std::fprintf(stderr, "nova: the replay '%s' %s: it is not played\n", o.demo.c_str(), check.text().c_str());
      return 2;
    }
  }
  if (!o.watch.empty()) {
    if (const int status = begin_watch(o.watch, !o.headless)) return status;
  }
  // One game per data folder: two would each save the score file over the other's.
  // Verifying and watching write nothing, so they neither take the lock nor tidy the folder.
  const bool writes_nothing = !o.verify.empty() || !o.watch.empty();
  if (!writes_nothing) {
    const platform::FolderLock lock = platform::lock_folder();
    char folder[4096];
    const char* here = ::getcwd(folder, sizeof folder) ? folder : "this folder";
    if (lock == platform::FolderLock::InUse) {
      std::fprintf(stderr, "nova: another game is already running in %s (one game per data folder)\n", here);
      return 3;
    }
    if (lock == platform::FolderLock::Unlocked) {
      // Without the lock a second game could not be turned away, so none starts.
      std::fprintf(stderr, "nova: cannot lock the data folder %s (one game per data folder); the game does not start\n",
                   here);
      return 3;
    }
  }
  if (!writes_nothing) {
    platform::remove_stale_temporaries("gamedata.dat");
    platform::remove_stale_temporaries("rd2.dat");
  }
  // Opened first, so a bad path fails before anything starts.
  std::FILE* hash_every = nullptr;
  if (!o.hash_every.empty()) {
    hash_every = std::fopen(o.hash_every.c_str(), "w");
    if (!hash_every) {
      output_failed("hash file", o.hash_every, errno);
      return 1;
    }
  }
  if (!o.sound_log.empty()) {
    sound_log = std::fopen(o.sound_log.c_str(), "w");
    if (!sound_log) {
      output_failed("sound log", o.sound_log, errno);
      if (hash_every) std::fclose(hash_every);
      return 1;
    }
    set_sound_call_observer(write_sound_call);
  }
  set_pixel_work(!o.no_pixels);
  PracticeRequest.immune = o.practice_immune ? 1 : 0;
  PracticeRequest.boss = o.practice_boss ? 1 : 0;
  PracticeRequest.from = static_cast<int>(o.practice_from);
  // 1. The window (or its headless stand-in).
  if (o.headless) {
    platform::set_backend(platform::make_headless_backend(o.script));
  } else {
    platform::set_backend(platform::make_sdl_backend());
  }
  platform::Backend& b = platform::backend();
  platform::WindowConfig config;
  config.fullscreen = !o.window;
  config.scale = o.scale;
  if (!b.open_window(config)) {
    std::fprintf(stderr, "%s\n", b.error().c_str());
    return 1;
  }
  // The keyboard's bindings; a headless script names the controls themselves.
  if (!b.headless()) load_key_settings();
  // 2. The display device.
  if (!create_direct_draw()) return 1;
  // 3. Window mode is always available: the picture is converted for any desktop.
  // 4. Seeding: the time, then at once 0, so the title always sees the same sequence.
  seed_random(static_cast<std::uint32_t>(std::time(nullptr)));
  seed_random(0);
  set_seed_override(o.seed_set, o.seed);
  set_calendar_clock(o.headless ? &headless_calendar_seconds : nullptr);
  // 5. Sound.
  sound_enabled = b.headless() ? 0 : init_direct_sound();
  // The sound log hears every call the game makes, device or not.
  const bool sound_without_device = sound_log && !sound_enabled;
  if (sound_without_device) sound_enabled = init_sound_mixer();
  // 6.
  init_globals();
  if (o.window) DisplayMode = DISPLAY_WINDOWED;
  // 7. The nine effects.
  if (sound_enabled)
    for (int channel = 0; channel < 9; ++channel) load_sound(channel, kSoundFiles[channel]);
  // 8. Pacing; 9. the 2-second timer runs in the platform layer.
  init_pacing(b.frequency());
  // 10. Display mode and device.
  if (!set_display_mode() || !create_3d_device()) return 1;
  apply_display_to_window();
  // 11. The title surface set and its pictures.
  create_title_surface_set();
  if (!load_title_pictures()) return 1;
  // 12. Joystick.
  joystick_present = init_joystick();
  // 13. The cursor is hidden by the platform layer.
  // 14. Title music. In a window the instruments load once the first frame is on the screen.
  if (!b.headless()) defer_music_loading();
  stop_music();
  play_music("SOUND\\title.mid");
  // 15.
  clear_pending = 1;
  FrameCounters.cycle2 = FrameCounters.cycle3 = FrameCounters.cycle6 = 0;
  FrameCounters.cycle11 = FrameCounters.cycle51 = FrameCounters.pulse = 0;
  FrameCounters.pulse_direction = 1;
  replay_available = 0;
  // 16. The score file, then the last replay.
  load_game_data();
  if (!o.demo.empty()) set_demo_replay_path(o.demo.c_str());
  load_replay();
  if (o.play) title_autostart = 1;
  if (!o.demo.empty() && replay_available) title_counter = 6500 - 1;
  if (!o.demo.empty() && !replay_available)
    startup_warning("nova: '" + o.demo + "' is not a replay that can be played");
  // A player who started the game from the launcher has no terminal: the warnings also go over
  // the picture for a few seconds and into a log beside the score file.
  if (!b.headless()) {
    write_startup_log(startup_warnings());
    begin_startup_notice(startup_warnings(), b.counter(), b.frequency());
  }

  // 17. One pending message per pass; otherwise one frame.
  PlatformClock clock;
  if (!b.headless()) frame_report_open(b.counter(), b.frequency());
  Run = RunOutputs{&o, hash_every, sound_without_device};
  if (watching()) start_watch(o.seek, &run_game_frame);
  long tick = 0;  // main-loop passes that ran a frame; the game's own frames when not watching
  running = 1;
  while (running) {
    platform::Event event;
    if (b.poll_event(event)) {
      window_proc(event);
      continue;
    }
    if (!b.headless()) {
      wait_for_frame(clock);
      frame_report_waited(Pacing.next_deadline, Pacing.last_counter);
    }
    ++tick;
    b.begin_frame(tick);
    // Window keys scripted for this frame reach the window procedure before it runs.
    while (b.headless() && b.poll_event(event)) window_proc(event);
    if (!running) break;
    // The first tick of a watch shows the frame it started at.
    if (watching()) {
      if (tick > 1) watch_tick();
    } else {
      run_game_frame(tick, true);
    }
    show_frame();
    if (!b.headless()) {
      frame_report_shown(b.counter());
      if (tick == 1) allow_music_loading();
    }
    if (o.frames >= 0 && tick >= o.frames) running = 0;
    if (!o.verify.empty() && verification_over()) running = 0;
    if (watching() && b.headless() && o.frames < 0 && watch_at_end()) running = 0;
  }
  const long frame = watching() ? watch_frame() : tick;
  if (!b.headless()) frame_report_close();

  // The last lines of a full disk only fail when the file is closed.
  if (hash_every && std::fclose(hash_every) != 0) output_failed("hash file", o.hash_every, errno);
  if (sound_log && std::fflush(sound_log) != 0) output_failed("sound log", o.sound_log, errno);
  report_unreached_outputs(o, frame);
  const int verify_status = o.verify.empty() ? 0 : end_verification(frame);
  if (o.hash && !output_status) {
    std::printf("frame=%ld stage_clock=%.0f score=%d hash=%016" PRIx64 "\n", frame, StageClock, Score, state_hash());
    if (std::fflush(stdout) != 0) output_failed("hash line to", "standard output", errno);
  }
  // After the hash: saving draws the random offset of the device marks (a practice run never
  // gets here with a file to save: the command line refuses the two together).
  // A run cut short by a failed file saves no replay of the part it played: that file is named too.
  if (!o.save_replay.empty() && (output_status || !save_replay_to(o.save_replay.c_str())))
    output_failed("replay", o.save_replay, output_status ? 0 : errno);

  // 18. Teardown, in the reverse order of start-up.
  release_display_objects();
  release_joystick();
  stop_music();
  release_sounds();
  Display.direct_draw = false;
  platform::set_backend(nullptr);
  set_sound_call_observer(nullptr);
  if (sound_log && std::fclose(sound_log) != 0) output_failed("sound log", o.sound_log, errno);
  sound_log = nullptr;
  return output_status ? output_status : verify_status;
}

}  // namespace nova
