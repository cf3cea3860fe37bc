// The process entry of nova-verify: the game's replay verification alone, for a ranking server.
// It plays FILE exactly as `nova --verify FILE` does, prints the same line and ends with the
// same status, and needs no data folder (without the pictures every frame still runs the same).
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_folders.h"

namespace {

constexpr const char* USAGE =
    "usage: nova-verify [--frames N] [--hash-every FILE] FILE\n"
    "Plays the replay FILE from its seed to its game over and prints one line\n"
    "  verified|unverified score=S frames=N game_over=0|1 log_ran_out=0|1 hash=H\n"
    "Status 0: verified; 1: not verified (no game over within 120000 frames or N, or the\n"
    "log ran out); 2: FILE is not a whole replay as the game writes it, or a bad option.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args{"nova-verify"};
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (arg == "--frames" || arg == "--hash-every") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "nova-verify: %s needs a value\n%s", arg.c_str(), USAGE);
        return 2;
      }
      args.push_back(arg);
      args.emplace_back(argv[++i]);
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "nova-verify: unknown option '%s'\n%s", arg.c_str(), USAGE);
      return 2;
    } else if (!file.empty()) {
      std::fprintf(stderr, "nova-verify: one replay file at a time\n%s", USAGE);
      return 2;
    } else {
      file = arg;
    }
  }
  if (file.empty()) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  args.emplace_back("--verify");
  args.push_back(file);

  std::vector<char*> game_argv;
  game_argv.reserve(args.size() + 1);
  for (std::string& a : args) game_argv.push_back(a.data());
  game_argv.push_back(nullptr);
  nova::Options options;
  std::string message;
  if (nova::parse_options(static_cast<int>(args.size()), game_argv.data(), options, message) != nova::PARSE_RUN) {
    std::fprintf(stderr, "nova-verify: %s\n", message.c_str());
    return 2;
  }
  // As the game settles its folders (an installed game reads its installed pictures).
  if (const int status = nova::settle_game_folders(options)) return status;
  if (!nova::check_output_paths(options, message)) {
    std::fprintf(stderr, "nova-verify: %s\n", message.c_str());
    return 2;
  }
  return nova::win_main(options);
}
