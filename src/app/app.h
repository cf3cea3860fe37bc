// Program entry: the command line, start-up and teardown, the main loop and the window keys.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace nova {

struct Options {
  bool headless = false;
  bool window = false;
  bool fullscreen = false;
  int scale = 0;
  std::string data_dir;
  long frames = -1;  // stop after this many frames; -1 runs until Esc or close
  bool play = false;
  bool seed_set = false;
  std::int32_t seed = 0;
  std::string inputs;
  std::vector<platform::KeyScriptLine> script;
  std::vector<std::pair<long, std::string>> states;
  std::vector<std::pair<long, std::string>> screenshots;
  bool hash = false;
  std::string save_replay;
  std::string demo;
  std::string hash_every;  // one line "frame stage_clock hash" per frame
  bool practice_immune = false;
  bool practice_boss = false;
  std::string sound_log;                                // every sound and music call, one line each
  std::vector<std::pair<long, std::string>> draw_logs;  // every drawing call of a frame
  std::string verify;                                   // a replay to play to its game over (also the demo, headless)
  bool no_pixels = false;                               // headless: play without drawing (as --verify does)
  std::string watch;                                    // a replay to watch in the viewer
  long seek = 0;                                        // the frame the watch starts at (0: its start)
  long practice_from = 0;                               // the StageClock a practice game starts at
};

enum ParseResult { PARSE_RUN, PARSE_EXIT_OK, PARSE_ERROR };

// Reads argv into options; on PARSE_ERROR, message holds one line naming the fault.
ParseResult parse_options(int argc, char** argv, Options& options, std::string& message);
// Whether every file the options name can be created: its folder exists and it is no folder
// itself. Relative names count from the working folder (after --data).
bool check_output_paths(const Options& options, std::string& message);
// Reads an input script ("FRAME KEY[,KEY...]" or "FRAME -" per line).
bool parse_input_script(const std::string& text, std::vector<platform::KeyScriptLine>& script, std::string& message);

extern int running;

// Start-up, the main loop and teardown; returns the process exit status.
int win_main(const Options& options);
// Called after every main-loop frame, when set (the whole-stage benchmark times the frames).
using FrameObserver = void (*)(long frame);
void set_frame_observer(FrameObserver observer);
void window_proc(const platform::Event& event);

}  // namespace nova
