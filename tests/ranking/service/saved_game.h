// The game every service test posts: a scripted game saved at its game-over prompt, and the
// form the launcher's page posts for it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp932.h"
#include "launcher/submission_inputs.h"
#include "launcher/submission_page.h"
#include "ranking/form_post.h"
#include "support/run_game.h"

namespace nova::ranking::test {

// A game of the fire-only script (seed 24680) lost near frame 3860; hand_down at its prompt
// saves rd2.dat, and the return to the title writes gamedata.dat.
struct SavedGame {
  launcher::ScoreNumbers numbers;
  std::vector<std::uint8_t> replay;
};

inline const SavedGame& saved_game() {
  static const SavedGame game = [] {
    SavedGame g;
    nova::test::GameFolder folder{"nova-ranking-game"};
    nova::test::write_text(folder / "keys.txt", "2 c\n3900 -\n4300 s\n4301 -\n");
    const auto run =
        nova::test::run_game_shell(folder.path(), "--headless --play --seed 24680 --inputs keys.txt --frames 4400");
    EXPECT_EQ(run.status, 0) << run.out;
    g.numbers = launcher::read_score_numbers((folder / "gamedata.dat").string()).value_or(launcher::ScoreNumbers{});
    g.replay = launcher::read_replay((folder / "rd2.dat").string()).value_or(std::vector<std::uint8_t>{});
    return g;
  }();
  return game;
}

// What the launcher's page posts for the saved game, the texts as typed into the form.
inline Fields form(const std::string& name = "山田～①髙", const std::string& comment = "テスト & 100%",
                   bool with_replay = true) {
  const SavedGame& g = saved_game();
  Fields f = {{"name", nova::to_cp932(name).value_or("")},
              {"mail", "yamada@example.org"},
              {"comment", nova::to_cp932(comment).value_or("")},
              {"score", score_field(g.numbers.high_score, g.numbers.salt, g.numbers.check)},
              {"device", "key"}};
  if (with_replay) f.push_back({"replay", test::crlf(launcher::hex_encode_replay(g.replay))});
  return f;
}

}  // namespace nova::ranking::test
