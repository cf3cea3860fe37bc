// The one list of the world against the new game and the state dump: a new game gives every record
// its new-game value whatever the last game left, and the dump shows every record of the list.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "app/world_dump.h"
#include "support/dump_entries.h"
#include "support/world.h"

namespace nova {
namespace {

// What the new game reads rather than sets: how the game was asked to start.
const std::set<std::string> kStartSettings = {"attract_demo", "replay_source",       "PracticeRequest",
                                              "ReplayLog",    "replay_verification", "GameMode"};

// Pools a new game leaves as the last game left them: the boss phase's entry clears them, before the
// boss can spawn into them again.
const std::set<std::string> kKeptUntilTheBoss = {"LargeExplosion", "Smoke"};

// Every byte of a record set: every slot of a pool in use, every value far from its start.
void scribble(const RecordEntry& e) { std::memset(e.data, 0x01, e.size); }

std::string world_dump() {
  StateWriter w(true);
  dump_world_state(w);
  return w.text();
}

std::string new_game_from(bool scribbled) {
  test::reset_world(7);
  if (scribbled) {
    const RecordList list = world_records();
    for (const RecordEntry& e : list.entries()) {
      if (!kStartSettings.contains(e.name)) scribble(e);
    }
  }
  set_seed_override(true, 4242);
  start_new_game();
  return world_dump();
}

TEST(WorldRecords, ANewGameGivesEveryRecordItsNewGameValueWhateverTheLastGameLeft) {
  const auto fresh = test::dump_entries(new_game_from(false));
  const auto after = test::dump_entries(new_game_from(true));
  ASSERT_EQ(fresh.size(), after.size());
  for (const auto& [name, text] : fresh) {
    if (kKeptUntilTheBoss.contains(name)) {
      EXPECT_FALSE(after.at(name) == text) << name << " is emptied after all: the list above is stale";
      continue;
    }
    EXPECT_TRUE(after.at(name) == text) << name << " keeps what the last game left";
  }
}

TEST(WorldRecords, TheStateDumpShowsEveryRecordOfTheList) {
  const RecordList list = world_records();
  for (const RecordEntry& e : list.entries()) {
    if (e.not_dumped) continue;
    test::reset_world(7);
    const std::string before = state_json();
    scribble(e);
    EXPECT_TRUE(state_json() != before) << e.name << " is not in the state dump";
  }
  test::reset_world(7);
}

}  // namespace
}  // namespace nova
