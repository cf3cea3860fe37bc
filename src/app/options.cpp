// The command line of nova and its input scripts.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "app/replay_verification.h"
#include "platform/read_file.h"

namespace nova {

namespace {

// Room for a change of keys in every one of 120 000 frames ("119999 left,up,c,x\n"), kept
// small enough that the parsed lines of the shortest ones stay within a few tens of MB.
constexpr std::size_t INPUT_SCRIPT_LIMIT = 3u << 20;

const char kUsage[] =
    "usage: nova [options]\n"
    "  --window             play in a window\n"
    "  --fullscreen         play full screen (the default)\n"
    "  --scale N            window scale factor (default: the largest that fits)\n"
    "  --data DIR           change to DIR (the folder with graph/ and SOUND/) first\n"
    "  --demo FILE          play FILE back as the attract demo at once\n"
    "  --practice-immune    practise: nothing harms the ship\n"
    "  --practice-boss      practise: every game begins at the boss phase's entry\n"
    "  --practice-from T    practise: every game begins at StageClock T (2..41150) of the\n"
    "                       stage, as an immune game untouched by the player stands there\n"
    "                       (the two combine; a practice game is marked on the panel and\n"
    "                       writes neither the score file nor a replay: a replay holds only\n"
    "                       a seed and the controls, so it can never carry a practice game)\n"
    "  --watch FILE         watch the replay FILE: Space pause, '.' one frame, +/- speed,\n"
    "                       Left/Right 10 s, PageUp/PageDown 60 s, Home/End, 1-9 a tenth\n"
    "                       of the game, H hit boxes, I inputs, B the bar\n"
    "  --help, --version\n"
    "for tests and debugging (with --headless):\n"
    "  --headless           no window, no sound device, no pacing\n"
    "  --frames N           stop after N frames\n"
    "  --play               start a game at once (play begins in frame 2)\n"
    "  --seed N             seed of every real game of this run instead of the clock\n"
    "                       (-99999999..999999999: the replay header keeps 9 characters)\n"
    "  --inputs FILE        key script: lines 'FRAME KEY[,KEY...]' or 'FRAME -'\n"
    "                       keys: left right up down c x s z esc f1 f2 f5 f6 f11 f12\n"
    "  --state FRAME:FILE   after that frame, write the game state as JSON (repeatable)\n"
    "  --screenshot FRAME:FILE.png  after that frame, write the picture as PNG (repeatable)\n"
    "  --hash               at the end print 'frame=N stage_clock=T score=S hash=H'\n"
    "  --save-replay FILE   at the end, save the replay log into FILE\n"
    "  --hash-every FILE    after every frame, write 'frame stage_clock hash' to FILE\n"
    "  --sound-log FILE     every sound and music call the game makes, one line each\n"
    "                       (sounds are on for it even without an audio device)\n"
    "  --draw-log FRAME:FILE  every drawing call of that frame, one line each (repeatable)\n"
    "  --no-pixels          draw nothing (the world plays as drawn; no --screenshot)\n"
    "  --verify FILE        play the replay FILE to its game over (headless, one pass) and\n"
    "                       print 'verified|unverified score=S frames=N game_over=0|1\n"
    "                       log_ran_out=0|1 hash=H'; writes no score file and no replay;\n"
    "                       status 0 verified, 1 not verified, 2 not a whole replay\n"
    "  --seek F             with --watch: start at frame F of the game (frames counted as in\n"
    "                       a --demo run of the file); --frames N then shows N frames\n";

// Accepts a decimal number only if it fills the text to its end and lies within lo to hi, both
// included. "12x" stops at the x and is refused, and a number too large for long is caught through
// errno. On failure out keeps its old value.
bool parse_long(const std::string& text, long lo, long hi, long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// --verify plays the file as the demo, alone: an option that plays or saves something else
// has no place beside it. --frames may shorten the run.
bool finish_verify_options(Options& o, std::string& message) {
  const char* other = !o.demo.empty()            ? "--demo"
                      : o.play                   ? "--play"
                      : !o.inputs.empty()        ? "--inputs"
                      : !o.save_replay.empty()   ? "--save-replay"
                      : o.practice_immune        ? "--practice-immune"
                      : o.practice_boss          ? "--practice-boss"
                      : o.practice_from          ? "--practice-from"
                      : o.window || o.fullscreen ? "--window/--fullscreen"
                                                 : nullptr;
  if (other) {
    message = std::string("--verify plays the replay alone: it does not take ") + other;
    return false;
  }
  o.headless = true;
  o.no_pixels = true;
  o.demo = o.verify;
  if (o.frames < 0) o.frames = VERIFY_FRAME_LIMIT;
  return true;
}

// --watch plays the file as the demo, alone, as --verify does; headless it needs no more
// than the outputs, and a window takes --window, --fullscreen and --scale.
bool finish_watch_options(Options& o, std::string& message) {
  const char* other = !o.demo.empty()                                           ? "--demo"
                      : !o.verify.empty()                                       ? "--verify"
                      : o.play                                                  ? "--play"
                      : !o.save_replay.empty()                                  ? "--save-replay"
                      : o.practice_immune || o.practice_boss || o.practice_from ? "a practice option"
                                                                                : nullptr;
  if (other) {
    message = std::string("--watch plays the replay alone: it does not take ") + other;
    return false;
  }
  o.demo = o.watch;
  return true;
}

// Splits at the first colon only, so "120:a:b.png" gives frame 120 and the file "a:b.png". "120:"
// fails for want of a file name and ":a.png" for want of a number; frames count from 1.
bool parse_frame_file(const std::string& text, std::pair<long, std::string>& out) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) return false;
  long frame;
  if (!parse_long(text.substr(0, colon), 1, LONG_MAX, frame)) return false;
  out = {frame, text.substr(colon + 1)};
  return true;
}

}  // namespace

bool parse_input_script(const std::string& text, std::vector<platform::KeyScriptLine>& script, std::string& message) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    std::string frame_text, keys, extra;
    fields >> frame_text >> keys;
    platform::KeyScriptLine entry;
    auto fail = [&](const std::string& why) {
      message = "--inputs line " + std::to_string(number) + ": " + why + ": '" + line + "'";
      return false;
    };
    if (keys.empty() || (fields >> extra)) return fail("expected 'FRAME KEY[,KEY...]' or 'FRAME -'");
    if (!parse_long(frame_text, 1, LONG_MAX, entry.frame)) return fail("bad frame number");
    if (keys != "-") {
      std::istringstream names(keys);
      std::string name;
      while (std::getline(names, name, ',')) {
        platform::Key key;
        if (!platform::key_from_name(name, key)) return fail("unknown key '" + name + "'");
        entry.held[static_cast<int>(key)] = true;
      }
    }
    script.push_back(entry);
  }
  return true;
}

ParseResult parse_options(int argc, char** argv, Options& o, std::string& message) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        message = "option " + arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return PARSE_EXIT_OK;
    } else if (arg == "--version") {
      std::printf("nova %s\n", NOVA_VERSION);
      return PARSE_EXIT_OK;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--window") {
      o.window = true;
      o.fullscreen = false;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
      o.window = false;
    } else if (arg == "--play") {
      o.play = true;
    } else if (arg == "--hash") {
      o.hash = true;
    } else if (arg == "--no-pixels") {
      o.no_pixels = true;
    } else if (arg == "--practice-immune") {
      o.practice_immune = true;
    } else if (arg == "--practice-boss") {
      o.practice_boss = true;
    } else if (arg == "--seek" || arg == "--practice-from") {
      if (!value(v)) return PARSE_ERROR;
      long n;
      const bool ok = arg == "--seek" ? parse_long(v, 1, VERIFY_FRAME_LIMIT, n) : parse_long(v, 2, 41150, n);
      if (!ok) {
        message = "bad value for " + arg + ": '" + v + "'" +
                  (arg == "--seek" ? "" : " (a StageClock of the stage: 2..41150)");
        return PARSE_ERROR;
      }
      (arg == "--seek" ? o.seek : o.practice_from) = n;
    } else if (arg == "--scale" || arg == "--frames" || arg == "--seed") {
      if (!value(v)) return PARSE_ERROR;
      long n;
      const bool ok = arg == "--scale"    ? parse_long(v, 1, 16, n)
                      : arg == "--frames" ? parse_long(v, 0, LONG_MAX, n)
                                          : parse_long(v, -99999999, 999999999, n);
      if (!ok) {
        message = "bad value for " + arg + ": '" + v + "'";
        return PARSE_ERROR;
      }
      if (arg == "--scale") o.scale = static_cast<int>(n);
      if (arg == "--frames") o.frames = n;
      if (arg == "--seed") {
        o.seed_set = true;
        o.seed = static_cast<std::int32_t>(n);
      }
    } else if (arg == "--data" || arg == "--inputs" || arg == "--save-replay" || arg == "--demo" ||
               arg == "--hash-every" || arg == "--sound-log" || arg == "--verify" || arg == "--watch") {
      if (!value(v)) return PARSE_ERROR;
      if (v.empty()) {
        message = "an empty file name for " + arg;
        return PARSE_ERROR;
      }
      if (arg == "--data") o.data_dir = v;
      if (arg == "--inputs") o.inputs = v;
      if (arg == "--save-replay") o.save_replay = v;
      if (arg == "--demo") o.demo = v;
      if (arg == "--hash-every") o.hash_every = v;
      if (arg == "--sound-log") o.sound_log = v;
      if (arg == "--verify") o.verify = v;
      if (arg == "--watch") o.watch = v;
    } else if (arg == "--state" || arg == "--screenshot" || arg == "--draw-log") {
      if (!value(v)) return PARSE_ERROR;
      std::pair<long, std::string> entry;
      if (!parse_frame_file(v, entry)) {
        message = "bad value for " + arg + ": '" + v + "' (expected FRAME:FILE)";
        return PARSE_ERROR;
      }
      (arg == "--state" ? o.states : arg == "--screenshot" ? o.screenshots : o.draw_logs).push_back(entry);
    } else {
      message = "unknown option '" + arg + "' (see --help)";
      return PARSE_ERROR;
    }
  }
  if (!o.watch.empty() && !finish_watch_options(o, message)) return PARSE_ERROR;
  if (o.seek && o.watch.empty()) {
    message = "--seek goes with --watch";
    return PARSE_ERROR;
  }
  if (o.practice_from && o.practice_boss) {
    message = "--practice-from and --practice-boss are two different starts";
    return PARSE_ERROR;
  }
  if (!o.verify.empty() && !finish_verify_options(o, message)) return PARSE_ERROR;
  if (o.no_pixels && (!o.headless || !o.screenshots.empty())) {
    const std::string option = o.verify.empty() ? "--no-pixels" : "--verify";
    message = o.headless ? option + " draws no picture for --screenshot" : option + " needs --headless";
    return PARSE_ERROR;
  }
  if (!o.save_replay.empty() && (o.practice_immune || o.practice_boss || o.practice_from)) {
    message =
        "--save-replay: a practice game has no replay (a replay holds only the seed and the "
        "controls, so it would play back as a real game)";
    return PARSE_ERROR;
  }
  if (!o.inputs.empty()) {
    const platform::FileRead in = platform::read_regular_file(o.inputs, INPUT_SCRIPT_LIMIT);
    if (!in.ok) {
      message = "cannot read --inputs file '" + o.inputs + "': " + in.reason;
      return PARSE_ERROR;
    }
    if (!parse_input_script(in.bytes, o.script, message)) return PARSE_ERROR;
  }
  return PARSE_RUN;
}

bool check_output_paths(const Options& o, std::string& message) {
  namespace fs = std::filesystem;
  auto check = [&](const char* option, const std::string& file) {
    std::error_code ignored;
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ignored)) {
      message = "no folder '" + folder.string() + "' for the " + option + " file '" + file + "'";
      return false;
    }
    if (fs::is_directory(file, ignored)) {
      message = "the " + std::string(option) + " file '" + file + "' is a folder";
      return false;
    }
    return true;
  };
  for (const auto& entry : o.states)
    if (!check("--state", entry.second)) return false;
  for (const auto& entry : o.screenshots)
    if (!check("--screenshot", entry.second)) return false;
  for (const auto& entry : o.draw_logs)
    if (!check("--draw-log", entry.second)) return false;
  return (o.hash_every.empty() || check("--hash-every", o.hash_every)) &&
         (o.sound_log.empty() || check("--sound-log", o.sound_log)) &&
         (o.save_replay.empty() || check("--save-replay", o.save_replay));
}

}  // namespace nova
