// Random scripted games, each recorded, saved and played back as the attract demo, compared
// frame by frame with the world hash. The seeds change from run to run and are printed:
//   NOVA_DETERMINISM_SEED=S    repeats a run (S is the printed master seed)
//   NOVA_DETERMINISM_GAMES=N   plays N games instead of 20
//   NOVA_DETERMINISM_GAME=I    plays only game I of the run (with the seed above)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "input/replay.h"
#include "support/run_game.h"

extern char** environ;

namespace nova {
namespace {

namespace fs = std::filesystem;

const char* const kKeys[] = {"left", "right", "up", "down", "c", "x", "s", "z"};

struct Game {
  int index = 0;  // in the run
  std::uint32_t seed = 0;
  bool fills_log = false;  // a change in every frame: more than the log holds
  long frames = 0;
  std::string script;
};

std::string held_keys(unsigned mask) {
  std::string keys;
  for (int k = 0; k < 8; ++k)
    if (mask & (1u << k)) keys += (keys.empty() ? "" : ",") + std::string(kKeys[k]);
  return keys.empty() ? "-" : keys;
}

// Holds of random key sets, stretches of rapid toggling of one key over a held set, and idle
// stretches; or, for a game that fills the log, one key toggled in every frame with down held
// (the ship keeps to the bottom edge, where it lives longest).
Game make_game(std::mt19937& rng, bool fills_log) {
  auto pick = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
  Game g;
  g.seed = static_cast<std::uint32_t>(pick(0, 999999999));
  g.fills_log = fills_log;
  g.frames = fills_log ? 4300 : pick(1000, 3000);
  long frame = 2;
  auto line = [&](long f, unsigned mask) { g.script += std::to_string(f) + " " + held_keys(mask) + "\n"; };
  if (fills_log) {
    const unsigned toggled = 1u << pick(4, 6);  // fire, hand or aim-down
    for (; frame < g.frames; ++frame) line(frame, (1u << 3) | (frame % 2 ? toggled : 0));
    return g;
  }
  while (frame < g.frames) {
    const long kind = pick(0, 99);
    unsigned held = 0;
    for (int k = 0; k < 8; ++k)
      if (pick(0, 99) < (k == 4 ? 50 : 22)) held |= 1u << k;
    if (kind < 45) {
      line(frame, held);
      frame += pick(5, 400);
    } else if (kind < 80) {
      const unsigned toggled = 1u << pick(0, 7);
      const long period = pick(1, 3), end = frame + pick(10, 150);
      for (bool on = true; frame < end; frame += period, on = !on) line(frame, on ? held | toggled : held & ~toggled);
    } else {
      line(frame, 0);
      frame += pick(5, 200);
    }
  }
  return g;
}

struct FrameHash {
  long frame = 0, stage_clock = 0;
  std::string hash;
};

std::vector<FrameHash> read_hashes(const fs::path& file) {
  std::vector<FrameHash> lines;
  std::ifstream in(file);
  FrameHash h;
  while (in >> h.frame >> h.stage_clock >> h.hash) lines.push_back(h);
  return lines;
}

// Runs the game without a shell or a change of folder (safe beside other threads); --data
// makes folder its working folder.
int run(const fs::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), {NOVA_GAME_BINARY, "--headless", "--data", folder.string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, NOVA_GAME_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Outcome {
  int record_status = -1, play_status = -1;
  int changes = 0;              // records the game wrote
  long last_record_clock = -1;  // the time of the last one, when the log is full
  long compared = 0;            // play frames compared, from frame 2
  long first_difference = 0;    // 0: none
  long difference_clock = 0;
  long lost_at = 0;           // the frame in which the ship was lost, if it was
  int games_in_run = 0;       // a lost ship and keys at the prompt and title start another
  long last_game_frames = 0;  // frames of the recording from the last game's start
};

// Records the game, plays its file back, and compares the frames while the ship lives. The file
// holds the last game of the recording run (the script's keys may answer the game-over prompt
// and start another game from the title), so that is the game compared. Once it is
// lost the stage clock stands still, and every change from then on carries the same time: the
// demo applies those one per frame, in consecutive frames, so from the second one on it leaves
// the recording (as the file format has it) until it returns to the title 200 frames later. A
// full log is replayed exactly only up to its last record: the first difference may then come no
// earlier than that record.
Outcome play(const Game& g) {
  Outcome o;
  test::GameFolder folder{"nova-determinism"};
  test::write_text(folder / "keys.txt", g.script);
  o.record_status = run(
      folder.path(), {"--play", "--seed", std::to_string(g.seed), "--inputs", (folder / "keys.txt").string(),
                      "--frames", std::to_string(g.frames), "--save-replay", "r.dat", "--hash-every", "recorded.txt"});
  o.play_status =
      run(folder.path(), {"--demo", "r.dat", "--frames", std::to_string(g.frames), "--hash-every", "played.txt"});
  ReplayFile saved;
  if (std::FILE* f = std::fopen((folder / "r.dat").c_str(), "rb")) {
    parse_replay(f, saved);
    std::fclose(f);
  }
  for (const ReplayRecord& r : saved.records) o.changes += r.time != REPLAY_UNWRITTEN_TIME;
  if (o.changes == REPLAY_CAPACITY) o.last_record_clock = saved.records.back().time;
  const std::vector<FrameHash> recorded = read_hashes(folder / "recorded.txt");
  const std::vector<FrameHash> played = read_hashes(folder / "played.txt");
  std::size_t start = 0;  // the index of the last game's first frame (stage clock 1)
  for (std::size_t i = 1; i < recorded.size(); ++i)
    if (recorded[i].stage_clock == 1 && recorded[i - 1].stage_clock == 0) {
      start = i;
      o.games_in_run += 1;
    }
  // The demo's first frame is frame 2 (index 1).
  for (std::size_t i = start, k = 1; start && i < recorded.size() && k < played.size(); ++i, ++k) {
    if (i > start && recorded[i].stage_clock == recorded[i - 1].stage_clock) {
      o.lost_at = recorded[i - 1].frame;
      break;
    }
    if (recorded[i].stage_clock != played[k].stage_clock || recorded[i].hash != played[k].hash) {
      o.first_difference = recorded[i].frame;
      o.difference_clock = recorded[i].stage_clock;
      break;
    }
    o.compared += 1;
  }
  o.last_game_frames = static_cast<long>(recorded.size() - start);
  return o;
}

std::uint64_t master_seed() {
  if (const char* s = std::getenv("NOVA_DETERMINISM_SEED")) return std::strtoull(s, nullptr, 10);
  return (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
}

TEST(Determinism, RandomScriptedGamesReplayFrameForFrame) {
  const std::uint64_t master = master_seed();
  const char* count_text = std::getenv("NOVA_DETERMINISM_GAMES");
  const int count = count_text ? std::max(1, std::atoi(count_text)) : 20;
  std::printf("determinism: %d games, master seed %" PRIu64 " (repeat with NOVA_DETERMINISM_SEED=%" PRIu64 ")\n", count,
              master, master);
  const char* only_text = std::getenv("NOVA_DETERMINISM_GAME");
  const int only = only_text ? std::atoi(only_text) : -1;
  std::vector<Game> games;
  for (int i = only >= 0 ? only : 0; i < (only >= 0 ? only + 1 : count); ++i) {
    std::seed_seq seq{static_cast<std::uint32_t>(master), static_cast<std::uint32_t>(master >> 32),
                      static_cast<std::uint32_t>(i)};
    std::mt19937 rng(seq);
    games.push_back(make_game(rng, i % 5 == 4));
    games.back().index = i;
  }
  std::vector<Outcome> outcomes(games.size());
  std::atomic<std::size_t> next{0};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (std::size_t i; (i = next++) < games.size();) outcomes[i] = play(games[i]);
    });
  for (std::thread& t : pool) t.join();

  long frames = 0;
  for (std::size_t i = 0; i < games.size(); ++i) {
    const Game& g = games[i];
    const Outcome& o = outcomes[i];
    frames += o.compared;
    const std::string later_game =
        o.games_in_run > 1 ? " (game " + std::to_string(o.games_in_run) + " of its run)" : "";
    std::printf("game %3d: seed %9u, %5ld frames, %4d changes%s, %5ld play frames equal%s%s%s\n", g.index, g.seed,
                g.frames, o.changes, o.last_record_clock >= 0 ? " (log full)" : "", o.compared,
                o.first_difference ? ", then a difference" : "", o.lost_at ? " (ship lost)" : "", later_game.c_str());
    SCOPED_TRACE("game " + std::to_string(g.index) + ", seed " + std::to_string(g.seed));
    EXPECT_EQ(o.record_status, 0);
    EXPECT_EQ(o.play_status, 0);
    EXPECT_GE(o.games_in_run, 1);
    EXPECT_GE(o.compared, std::min(100L, o.last_game_frames - 1)) << "too little of the game was compared";
    if (o.last_record_clock < 0) {
      EXPECT_EQ(o.first_difference, 0) << "at stage clock " << o.difference_clock;
    } else if (o.first_difference) {
      EXPECT_GE(o.difference_clock, o.last_record_clock) << "before the log's last record";
    }
  }
  std::printf("determinism: %zu games, %ld play frames compared\n", games.size(), frames);
}

}  // namespace
}  // namespace nova
