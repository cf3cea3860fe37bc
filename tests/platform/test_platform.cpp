// Game paths, the headless key script and its window-key events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/platform.h"

namespace nova::platform {
namespace {

namespace fs = std::filesystem;

// The folders are made as "graph" and "SOUND" but asked for as "GRAPH" and "Sound", so a resolver
// that only turned backslashes round would miss both files on a case-sensitive disk.
TEST(GamePaths, BackslashesAndCaseAreForgiven) {
  const fs::path root = fs::temp_directory_path() / "nova_paths_test";
  fs::remove_all(root);
  fs::create_directories(root / "graph");
  fs::create_directories(root / "SOUND");
  // The unnamed stream closes at the end of its statement, so the file is on disk before any path
  // is resolved.
  std::ofstream(root / "graph" / "cap00.gfx") << "x";
  std::ofstream(root / "SOUND" / "boss.mid") << "x";
  const std::string base = root.string() + "\\";
  EXPECT_EQ(resolve_game_path(base + "GRAPH\\cap00.gfx"), (root / "graph" / "cap00.gfx").string());
  EXPECT_EQ(resolve_game_path(base + "Sound\\boss.mid"), (root / "SOUND" / "boss.mid").string());
  // With no file to match, the path still comes back, its backslashes turned into slashes.
  EXPECT_EQ(resolve_game_path(base + "graph\\missing.gfx"), root.string() + "/graph/missing.gfx");
  fs::remove_all(root);
}

TEST(HeadlessBackend, ScriptHoldsKeysAndSendsWindowKeysOnce) {
  std::vector<KeyScriptLine> script(3);
  // Each script line replaces the whole set of held keys until the next: C is down in frames 1 and
  // 2, F12 in 3 and 4, nothing from 5.
  script[0].frame = 1;
  script[0].held[static_cast<int>(Key::C)] = true;
  script[1].frame = 3;
  script[1].held[static_cast<int>(Key::F12)] = true;
  script[2].frame = 5;  // nothing held
  auto b = make_headless_backend(script);
  Event e;
  int f12_events = 0;
  for (long frame = 1; frame <= 6; ++frame) {
    b->begin_frame(frame);
    // The queue is emptied every frame, so a repeated F12 press in frame 4 would be counted too.
    while (b->poll_event(e))
      if (e.type == Event::KeyDown && e.key == Key::F12) ++f12_events;
    EXPECT_EQ(b->key_state(Key::C), frame < 3) << frame;
    EXPECT_EQ(b->key_state(Key::F12), frame == 3 || frame == 4) << frame;
  }
  EXPECT_EQ(f12_events, 1);
}

TEST(KeyNames, RoundTrip) {
  for (int i = 0; i < KEY_COUNT; ++i) {
    Key k;
    ASSERT_TRUE(key_from_name(key_name(static_cast<Key>(i)), k));
    EXPECT_EQ(static_cast<int>(k), i);
  }
  Key k;
  EXPECT_FALSE(key_from_name("F1", k));  // names are lower case
}

}  // namespace
}  // namespace nova::platform
