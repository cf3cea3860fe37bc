// The ranking service running on 127.0.0.1: posts like the launcher's view sends them, with a
// replay saved by a real scripted game, verified by the real game.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "common/cp932.h"
#include "frontend/score_check.h"
#include "launcher/submission_inputs.h"
#include "launcher/submission_page.h"
#include "ranking/form_post.h"
#include "running_service.h"
#include "support/run_game.h"

namespace nova::ranking {
namespace {

namespace fs = std::filesystem;
using test::body_of;
using test::Fields;
using test::RunningService;
using test::score_field;

const char* const SUBMIT = "/~lumbra/nova-sa/add.cgi";

// A game of the fire-only script (seed 24680) lost near frame 3860; hand_down at its prompt
// saves rd2.dat, and the return to the title writes gamedata.dat.
struct SavedGame {
  launcher::ScoreNumbers numbers;
  std::vector<std::uint8_t> replay;
};

const SavedGame& saved_game() {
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
Fields form(const std::string& name = "山田～①髙", const std::string& comment = "テスト & 100%",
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

struct Reply {
  int status = 0;
  std::string page;
};

Reply post(const RunningService& s, const std::string& body,
           const std::string& type = "application/x-www-form-urlencoded") {
  httplib::Client client("127.0.0.1", s.port());
  client.set_read_timeout(std::chrono::seconds(300));
  const auto r = client.Post(SUBMIT, body, type.c_str());
  return r ? Reply{r->status, r->body} : Reply{};
}

Reply get(const RunningService& s, const std::string& path = "/") {
  httplib::Client client("127.0.0.1", s.port());
  client.set_read_timeout(std::chrono::seconds(60));
  const auto r = client.Get(path.c_str());
  return r ? Reply{r->status, r->body} : Reply{};
}

// The rows of the entries table, read with SQLite itself.
struct Row {
  std::int64_t id;
  std::string name, mail;
  std::int32_t score;
  int verified;
  bool replay;
  std::optional<std::int32_t> replay_score;
};

std::vector<Row> rows(const RunningService& s) {
  std::vector<Row> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(s.db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << s.db();
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(
      db, "SELECT id, name, mail, score, verified, replay IS NOT NULL, replay_score FROM entries ORDER BY id", -1, &st,
      nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    Row r{sqlite3_column_int64(st, 0),
          reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
          reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
          sqlite3_column_int(st, 3),
          sqlite3_column_int(st, 4),
          sqlite3_column_int(st, 5) != 0,
          std::nullopt};
    if (sqlite3_column_type(st, 6) != SQLITE_NULL) r.replay_score = sqlite3_column_int(st, 6);
    out.push_back(r);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

std::string integrity(const RunningService& s) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(s.db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  std::string result =
      st && sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return result;
}

// The real game verifies; any score above 0 may be stored (the scripted game scores 1600).
std::vector<std::string> real_game() { return {"--game", NOVA_GAME_BINARY, "--min-score", "0"}; }

TEST(RankingService, AGenuineScoreIsVerifiedAndItsForgeriesAreNot) {
  ASSERT_GT(saved_game().numbers.high_score, 0);
  RunningService s(real_game());
  ASSERT_GT(s.port(), 0) << s.log();
  const SavedGame& g = saved_game();

  const Reply genuine = post(s, body_of(form()));
  EXPECT_EQ(genuine.status, 200) << genuine.page;
  EXPECT_NE(genuine.page.find("検証済み"), std::string::npos) << genuine.page;

  // A higher score with a check value made for it: its replay scored less, so it is stored
  // without the mark (the replay may be another game than the best one).
  const std::int32_t inflated = g.numbers.high_score + 100000;
  Fields higher = form("Inflated");
  higher[3].second = score_field(inflated, g.numbers.salt, score_check(inflated, g.numbers.salt));
  const Reply unverified = post(s, body_of(higher));
  EXPECT_EQ(unverified.status, 200) << unverified.page;
  EXPECT_NE(unverified.page.find("未検証"), std::string::npos);

  // The same higher score under the old check value: refused, nothing stored.
  Fields forged = form("Forged");
  forged[3].second = score_field(inflated, g.numbers.salt, g.numbers.check);
  const Reply refused = post(s, body_of(forged));
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.page.find("チェック値"), std::string::npos);

  // Without a replay (NO on the upload question): stored, not verified.
  const Reply no_replay = post(s, body_of(form("NoReplay", "", false)));
  EXPECT_EQ(no_replay.status, 200) << no_replay.page;

  const std::vector<Row> stored = rows(s);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].name, "山田～①髙");
  EXPECT_EQ(stored[0].score, g.numbers.high_score);
  EXPECT_EQ(stored[0].verified, 1);
  EXPECT_EQ(stored[0].replay_score, g.numbers.high_score);
  EXPECT_EQ(stored[1].verified, 0);
  EXPECT_EQ(stored[1].replay_score, g.numbers.high_score);
  EXPECT_FALSE(stored[2].replay);

  const Reply page = get(s, "/~lumbra/nova-sa/");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.page.find("山田～①髙"), std::string::npos);
  EXPECT_NE(page.page.find("テスト &amp; 100%"), std::string::npos);
  EXPECT_NE(page.page.find("リプレイのスコアは 1,600 pts."), std::string::npos) << page.page;
  EXPECT_NE(page.page.find("リプレイなし"), std::string::npos);
  EXPECT_EQ(page.page.find("yamada@example.org"), std::string::npos);  // the mail is never shown
  // The inflated entry ranks first, unmarked; the genuine one second, marked.
  EXPECT_LT(page.page.find("Inflated"), page.page.find("山田"));
  EXPECT_EQ(s.stop(), 0) << s.log();
}

TEST(RankingService, BadInputIsRefusedWithAPageAndStoresNothing) {
  RunningService s(real_game());
  ASSERT_GT(s.port(), 0) << s.log();
  const std::string hex = test::crlf(launcher::hex_encode_replay(saved_game().replay));
  // A control code no game records, in the first record (after the 20-byte header): the
  // field decodes and trims, and the game itself refuses the file.
  std::vector<std::uint8_t> bad_code = saved_game().replay;
  const std::size_t header = std::string(bad_code.begin(), bad_code.end()).find("24680") + 5;
  bad_code[header + 1] = 'A';
  struct Case {
    const char* name;
    std::string body;
    std::string type = "application/x-www-form-urlencoded";
    int status = 400;
  } cases[] = {
      {"truncated replay",
       [&] {
         Fields f = form();
         f[5].second = hex.substr(0, hex.size() / 2);
         return body_of(f);
       }()},
      {"damaged replay",
       [&] {
         Fields f = form();
         f[5].second = test::crlf(launcher::hex_encode_replay(bad_code));
         return body_of(f);
       }()},
      {"replay not hex",
       [&] {
         Fields f = form();
         f[5].second = hex + "<script>";
         return body_of(f);
       }()},
      {"name not CP932",
       [&] {
         Fields f = form();
         f[0].second = "\x82";
         return body_of(f);
       }()},
      {"fields out of order",
       [&] {
         Fields f = form();
         std::swap(f[3], f[4]);
         return body_of(f);
       }()},
      {"no score",
       [&] {
         Fields f = form();
         f.erase(f.begin() + 3);
         return body_of(f);
       }()},
      {"not a form", body_of(form()), "multipart/form-data; boundary=x"},
      {"a huge body", body_of(form()) + std::string(300 * 1024, 'A'), "application/x-www-form-urlencoded", 413},
  };
  for (const Case& c : cases) {
    const Reply r = post(s, c.body, c.type);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.page;
    EXPECT_NE(r.page.find("登録できません"), std::string::npos) << c.name;
  }
  EXPECT_TRUE(rows(s).empty());
  EXPECT_NE(get(s).page.find("登録 0 件"), std::string::npos);
  EXPECT_EQ(s.stop(), 0) << s.log();
}

TEST(RankingService, FiftySubmissionsInARowLeaveTheDatabaseConsistent) {
  RunningService s(real_game());
  ASSERT_GT(s.port(), 0) << s.log();
  const SavedGame& g = saved_game();
  int stored = 0, verified = 0;
  for (int i = 0; i < 50; ++i) {
    const std::string name = "player" + std::to_string(i);
    Fields f = form(name, "run " + std::to_string(i), i % 25 == 0);  // two with the replay
    if (i % 7 == 3) f[3].second = score_field(g.numbers.high_score, g.numbers.salt, g.numbers.check + 1);
    if (i % 5 == 1) {  // another score, its check made for it
      const std::int32_t score = 1000 + i;
      f[3].second = score_field(score, 11, score_check(score, 11));
    }
    const bool accepted = i % 7 != 3 || i % 5 == 1;
    const Reply r = post(s, body_of(f));
    EXPECT_EQ(r.status, accepted ? 200 : 400) << name;
    stored += accepted;
    verified += i % 25 == 0;
  }
  const std::vector<Row> all = rows(s);
  EXPECT_EQ(integrity(s), "ok");
  ASSERT_EQ(static_cast<int>(all.size()), stored);
  int marked = 0;
  for (std::size_t k = 0; k < all.size(); ++k) {
    EXPECT_EQ(all[k].id, static_cast<std::int64_t>(k + 1));  // no entry half-written or lost
    if (all[k].verified) {
      ++marked;
      EXPECT_TRUE(all[k].replay && all[k].replay_score == all[k].score) << all[k].name;
    }
  }
  EXPECT_EQ(marked, verified);
  EXPECT_NE(get(s).page.find("登録 " + std::to_string(stored) + " 件"), std::string::npos);
  EXPECT_EQ(s.stop(), 0) << s.log();
}

TEST(RankingService, NamesWithMarkupAreShownEscaped) {
  RunningService s(real_game());
  ASSERT_GT(s.port(), 0) << s.log();
  const std::string name = "<script>alert('x')</script>";
  const std::string comment = "<img src=x onerror=\"alert(1)\">";
  ASSERT_EQ(post(s, body_of(form(name, comment, false))).status, 200);
  const std::string page = get(s).page;
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos) << page;
  EXPECT_NE(page.find("&lt;img src=x onerror=&quot;alert(1)&quot;&gt;"), std::string::npos);
  EXPECT_EQ(rows(s).at(0).name, name);  // stored as typed, escaped only when shown
}

// A stand-in of the game's --verify: it leaves a process of its own running (with its output),
// says it started (its own process id, which is also its group's, and the one it left running), waits for the test's
// release (or for ever), and answers like the game for a score of 1600.
void write_stand_in(const fs::path& file) {
  nova::test::write_bytes(
      file,
      "#!/bin/sh\n"
      "sleep 300 &\n"
      "echo $$ $! > \"$NOVA_STAND_IN/started.tmp\" && mv \"$NOVA_STAND_IN/started.tmp\" \"$NOVA_STAND_IN/started\"\n"
      "while [ ! -e \"$NOVA_STAND_IN/release\" ]; do sleep 0.05; done\n"
      "echo 'verified score=1600 frames=4241 game_over=1 log_ran_out=0 hash=ff5532712c694a54'\n");
  fs::permissions(file, fs::perms::owner_all);
}

// Whether process pid still runs in process group group. Only that process's stat line is read;
// one that is gone, or ends while it is read, counts as not running, and so does a killed one
// that stays a zombie until whoever inherited it reaps it.
bool runs_in_group(pid_t pid, pid_t group) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return false;
  std::istringstream fields(stat.substr(end + 1));
  char state = 0;
  long parent = 0, pgid = 0;
  if (!(fields >> state >> parent >> pgid)) return false;
  return pgid == group && state != 'Z' && state != 'X';
}

// How many of the processes the stand-in named in "started" (itself and the one it left
// running) still run in its group, once they had up to ten seconds to go: a SIGKILL sent to a
// group takes effect only when each process is next scheduled, which on a loaded machine is
// after the service's reply.
int stand_in_processes_left(const fs::path& marks) {
  std::istringstream started(nova::test::read_bytes(marks / "started"));
  pid_t group = 0, child = 0;
  started >> group >> child;
  EXPECT_GT(group, 0);
  EXPECT_GT(child, 0);
  int left = 0;
  for (int i = 0; i < 1000; ++i) {
    left = runs_in_group(group, group) + runs_in_group(child, group);
    if (left == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return left;
}

bool wait_for(const fs::path& file) {
  for (int i = 0; i < 6000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(file);
}

TEST(RankingService, TheRankingAnswersWhileAReplayIsVerified) {
  nova::test::TempFolder marks{"nova-stand-in"};
  write_stand_in(marks / "nova");
  // Three workers: one verifying, and the other two never all taken by posts that wait.
  RunningService s({"--game", (marks / "nova").string(), "--min-score", "0", "--threads", "3"},
                   {"NOVA_STAND_IN=" + marks.path().string()});
  ASSERT_GT(s.port(), 0) << s.log();
  auto first = std::async(std::launch::async, [&] { return post(s, body_of(form())); });
  ASSERT_TRUE(wait_for(marks / "started")) << s.log();

  const Reply page = get(s);
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.page.find("登録 0 件"), std::string::npos);
  const Reply second = post(s, body_of(form("Second")));
  EXPECT_EQ(second.status, 503);
  EXPECT_NE(second.page.find("混み合って"), std::string::npos);

  nova::test::write_bytes(marks / "release", "");
  const Reply answered = first.get();
  EXPECT_EQ(answered.status, 200) << answered.page;
  EXPECT_EQ(rows(s).size(), 1u);
  // What it left running went with it.
  EXPECT_EQ(stand_in_processes_left(marks.path()), 0);
  EXPECT_EQ(s.stop(), 0) << s.log();
}

TEST(RankingService, AVerificationPastItsTimeLimitIsStoppedAndStoresNothing) {
  nova::test::TempFolder marks{"nova-stand-in"};
  write_stand_in(marks / "nova");
  RunningService s({"--game", (marks / "nova").string(), "--min-score", "0", "--verify-seconds", "1"},
                   {"NOVA_STAND_IN=" + marks.path().string()});
  ASSERT_GT(s.port(), 0) << s.log();
  const Reply r = post(s, body_of(form()));
  EXPECT_EQ(r.status, 503) << r.page;
  EXPECT_TRUE(rows(s).empty());
  // The stand-in, and the sleep it was running, are gone with their process group.
  EXPECT_EQ(stand_in_processes_left(marks.path()), 0);
  EXPECT_NE(s.log().find("no answer within 1 s"), std::string::npos) << s.log();
  // Its folder is gone too.
  int left = 0;
  for (const auto& e : fs::directory_iterator(s.folder()))
    left += e.path().filename().string().rfind("nova-verify-", 0) == 0;
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace nova::ranking
