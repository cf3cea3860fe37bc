// The built-in music synthesizer: FluidSynth renders the piece into the audio callback.
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/music_synth.h"
#include "audio/sound.h"
#include "platform/audio_device.h"
#include "platform/read_file.h"

#ifdef NOVA_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace nova {

namespace {

#ifdef NOVA_HAVE_FLUIDSYNTH

// A standard MIDI file larger than this is not one of the game's pieces.
constexpr std::size_t kMidiFileLimit = 4u << 20;

bool read_file(const std::string& path, std::vector<char>& bytes) {
  const platform::FileRead file = platform::read_regular_file(path, kMidiFileLimit);
  if (!file.ok || file.bytes.empty()) return false;
  bytes.assign(file.bytes.begin(), file.bytes.end());
  return true;
}

void refuse_piece(const std::string& path) {
  std::fprintf(stderr, "nova: cannot play the music '%s'; going on without it\n", path.c_str());
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void quiet_log(int, const char*, void*) {}

// The commands of the game thread, carried out in order on the music thread: loading the
// soundfont and starting a piece (which loads the samples of its first programs) take tens of
// milliseconds, which the game's frames must not wait for.
struct MusicCommand {
  enum Kind { OPEN, SEEK, PLAY, STOP, CLOSE } kind = OPEN;
  std::string path;
};

class FluidMusic final : public MusicSynth {
 public:
  // At exit a device still open may be calling render; the process is ending anyway.
  ~FluidMusic() override {
    stop_thread();
    if (!platform::audio_device_open()) release_synth();
  }

  // Without an audio output nothing opens, so the other commands find nothing to do either.
  void open(const std::string& path) override {
    if (sound_output_exists()) submit({MusicCommand::OPEN, path});
  }
  void seek_start() override { submit({MusicCommand::SEEK, {}}); }
  void play() override { submit({MusicCommand::PLAY, {}}); }
  void stop() override { submit({MusicCommand::STOP, {}}); }
  void close() override { submit({MusicCommand::CLOSE, {}}); }
  bool playing() const override { return playing_.load(); }

  void defer_loading() override {
    std::lock_guard<std::mutex> lock(mutex_);
    deferred_ = true;
  }
  void allow_loading() override {
    std::lock_guard<std::mutex> lock(mutex_);
    deferred_ = false;
    wake_.notify_all();
  }
  void finish_commands() override {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || !thread_.joinable(); });
  }

  void release() override {
    stop_thread();
    release_synth();
  }

  void render(float* out, int frames) override {
    if (!player_ || fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) {
      std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
      return;
    }
    int done = 0;
    while (carry_used_ < carry_frames_ && done < frames) {
      out[2 * done] = carry_[2 * carry_used_];
      out[2 * done + 1] = carry_[2 * carry_used_ + 1];
      ++carry_used_;
      ++done;
    }
    if (done < frames) {
      float* rest = out + 2 * done;
      fluid_synth_write_float(synth_, frames - done, rest, 0, 2, rest, 1, 2);
    }
    const int tick = fluid_player_get_current_tick(player_);
    if (tick < last_tick_) music_piece_ended();
    last_tick_ = tick;
  }

 private:
  // Two blocks of the synthesizer: it may still hold up to one block rendered earlier, so two
  // make sure the player has run once.
  static constexpr int kPrimeFrames = 128;

  // --- game thread ---
  void submit(MusicCommand command) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      if (command.kind != MusicCommand::OPEN) return;  // nothing is open
      quit_ = false;
      thread_ = std::thread([this] { run(); });
    }
    queue_.push_back(std::move(command));
    wake_.notify_all();
  }

  void stop_thread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) return;
      quit_ = true;
      wake_.notify_all();
    }
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    busy_ = false;
    idle_.notify_all();
  }

  // --- music thread ---
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || (!deferred_ && !queue_.empty()); });
      if (quit_) return;
      const MusicCommand command = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      carry_out(command);
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  void carry_out(const MusicCommand& c) {
    switch (c.kind) {
      case MusicCommand::OPEN:
        open_piece(c.path);
        break;
      case MusicCommand::SEEK:
        seek_piece();
        break;
      case MusicCommand::PLAY:
        play_piece();
        break;
      case MusicCommand::STOP:
        stop_piece();
        break;
      case MusicCommand::CLOSE:
        close_piece();
        break;
    }
  }

  void open_piece(const std::string& path) {
    if (player_ || !sound_output_exists() || !ensure_synth()) return;
    std::vector<char> bytes;
    if (!read_file(path, bytes) || bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
      refuse_piece(path);
      return;
    }
    path_ = path;
    platform::lock_audio_device();
    fluid_player_t* player = new_fluid_player(synth_);
    if (player && fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK) {
      // One pass until the first frames show the file loads: a file FluidSynth refuses would
      // otherwise be retried for ever inside the audio callback.
      fluid_player_set_loop(player, 1);
      player_ = player;
      started_ = false;
    } else if (player) {
      delete_fluid_player(player);
    }
    platform::unlock_audio_device();
  }

  void seek_piece() {
    if (!player_ || !started_) return;
    platform::lock_audio_device();
    fluid_player_seek(player_, 0);
    platform::unlock_audio_device();
  }

  void play_piece() {
    if (!player_) return;
    bool refused = false;
    platform::lock_audio_device();
    if (!started_) {
      started_ = true;
      fluid_player_play(player_);
      // The first frames are rendered here: the player parses the file, the programs of the
      // first tick load their samples, and a refused file shows at once. The audio thread
      // plays these frames first.
      fluid_synth_write_float(synth_, kPrimeFrames, carry_, 0, 2, carry_, 1, 2);
      carry_frames_ = kPrimeFrames;
      carry_used_ = 0;
      // A piece of no length would be reloaded without end inside one callback once it loops.
      if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING || fluid_player_get_total_ticks(player_) <= 0) {
        drop_player();
        refused = true;
      } else {
        fluid_player_set_loop(player_, -1);  // from now on every end goes on from the start
        last_tick_ = fluid_player_get_current_tick(player_);
      }
    } else if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) {
      fluid_player_play(player_);
    }
    playing_ = player_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
    platform::unlock_audio_device();
    if (refused) refuse_piece(path_);
  }

  void stop_piece() {
    if (!player_) return;
    platform::lock_audio_device();
    fluid_player_stop(player_);
    fluid_synth_all_sounds_off(synth_, -1);
    carry_frames_ = 0;
    playing_ = false;
    platform::unlock_audio_device();
  }

  void close_piece() {
    if (!player_) return;
    platform::lock_audio_device();
    drop_player();
    platform::unlock_audio_device();
  }

  // With no music thread and no callback running.
  void release_synth() {
    if (player_) drop_player();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
    no_soundfont_ = false;
  }

  // Under the device lock (or with no callback running).
  void drop_player() {
    delete_fluid_player(player_);
    player_ = nullptr;
    playing_ = false;
    carry_frames_ = carry_used_ = 0;
    fluid_synth_system_reset(synth_);  // the next piece starts from default programs
  }

  // The soundfont: NOVA_SOUNDFONT, else the Debian General MIDI fonts.
  bool ensure_synth() {
    if (synth_) return true;
    if (no_soundfont_) return false;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, quiet_log, nullptr);
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("NOVA_SOUNDFONT"); env && *env) candidates.emplace_back(env);
    candidates.emplace_back("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    candidates.emplace_back("/usr/share/sounds/sf2/TimGM6mb.sf2");
    candidates.emplace_back("/usr/share/sounds/sf2/default-GM.sf2");
    for (const std::string& font : candidates) {
      if (file_exists(font) && make_synth(font)) return true;
    }
    std::fprintf(stderr, "nova: no soundfont found (set NOVA_SOUNDFONT); the music is silent\n");
    no_soundfont_ = true;
    return false;
  }

  bool make_synth(const std::string& font) {
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", platform::AUDIO_RATE);
    // The pieces loop with their own set-up at tick 0; a reset between passes would change
    // every program back and forth (with dynamic loading, reloading samples in the callback).
    fluid_settings_setint(settings_, "player.reset-synth", 0);
    // The large General MIDI font loads only the samples of the programs a piece selects.
    const bool large = font.find("FluidR3_GM") != std::string::npos;
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", large ? 1 : 0);
    // The budget of the audio thread (a few per cent of one core next to a game at 260 frames
    // per second): most voices of the pieces are release tails of drums and plucks, which are
    // the ones a full synthesizer gives up first; chorus is barely heard under the effects;
    // linear interpolation costs a third less than the default.
    fluid_settings_setint(settings_, "synth.polyphony", 48);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    synth_ = new_fluid_synth(settings_);
    if (synth_ && fluid_synth_sfload(synth_, font.c_str(), 1) != FLUID_FAILED) {
      fluid_synth_set_interp_method(synth_, -1, FLUID_INTERP_LINEAR);
      return true;
    }
    if (synth_) delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
    return false;
  }

  // The music thread and its queue.
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<MusicCommand> queue_;
  std::thread thread_;
  bool quit_ = false, busy_ = false;
  bool deferred_ = false;  // the queue waits for allow_loading
  std::atomic<bool> playing_{false};
  // The music thread's own.
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  bool no_soundfont_ = false;  // reported once per audio output
  // Changed by the music thread only under the device lock; the callback reads them.
  fluid_player_t* player_ = nullptr;
  bool started_ = false;
  std::string path_;
  float carry_[2 * kPrimeFrames] = {};
  int carry_frames_ = 0;
  // The audio thread's own.
  int carry_used_ = 0;
  int last_tick_ = 0;
};

using BuiltinMusic = FluidMusic;
constexpr bool kSynthBuiltIn = true;

#else

// Without FluidSynth the music is silence; the commands keep their state all the same.
class SilentMusic final : public MusicSynth {
 public:
  void open(const std::string&) override {}
  void seek_start() override {}
  void play() override {}
  void stop() override {}
  void close() override {}
  bool playing() const override { return false; }
  void render(float* out, int frames) override {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
  }
};

using BuiltinMusic = SilentMusic;
constexpr bool kSynthBuiltIn = false;

#endif

}  // namespace

bool music_synth_built_in() { return kSynthBuiltIn; }

MusicSynth& builtin_music_synth() {
  static BuiltinMusic synth;
  return synth;
}

}  // namespace nova
