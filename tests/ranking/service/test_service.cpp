// The ranking service running on 127.0.0.1: posts like the launcher's view sends them, with a
// replay saved by a real scripted game, verified by the real game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "common/cp932.h"
#include "frontend/score_check.h"
#include "http_client.h"
#include "launcher/submission_inputs.h"
#include "launcher/submission_page.h"
#include "ranking/form_post.h"
#include "running_service.h"
#include "saved_game.h"
#include "support/run_game.h"

namespace nova::ranking {
namespace {

namespace fs = std::filesystem;
using test::body_of;
using test::Fields;
using test::form;
using test::RunningService;
using test::saved_game;
using test::SavedGame;
using test::score_field;

const char* const SUBMIT = "/~lumbra/nova-sa/add.cgi";

using test::Reply;

Reply post(const RunningService& s, const std::string& body,
           const std::string& type = "application/x-www-form-urlencoded", const std::string& from = "127.0.0.1") {
  return test::request(s.port(), "POST", SUBMIT, body, type, from);
}

Reply get(const RunningService& s, const std::string& path = "/") { return test::request(s.port(), "GET", path); }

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

// The real game verifies; any score above 0 may be stored (the scripted game scores 1600), and
// any number of posts a minute.
std::vector<std::string> real_game() {
  return {"--game", NOVA_GAME_BINARY, "--min-score", "0", "--posts-per-minute", "0", "--workers", "2"};
}

TEST(RankingService, AGenuineScoreIsVerifiedListedAndDownloadableAndItsForgeriesAreNot) {
  ASSERT_GT(saved_game().numbers.high_score, 0);
  RunningService s(real_game());
  ASSERT_GT(s.port(), 0) << s.log();
  const SavedGame& g = saved_game();

  const Reply genuine = post(s, body_of(form()));
  EXPECT_EQ(genuine.status, 200) << genuine.page;
  EXPECT_NE(genuine.page.find("検証済み"), std::string::npos) << genuine.page;

  // The same replay again, under another name and a score with a check value made for it:
  // one replay makes one entry.
  const std::int32_t inflated = g.numbers.high_score + 100000;
  Fields again = form("Again");
  again[3].second = score_field(inflated, g.numbers.salt, score_check(inflated, g.numbers.salt));
  const Reply duplicate = post(s, body_of(again));
  EXPECT_EQ(duplicate.status, 409) << duplicate.page;
  EXPECT_NE(duplicate.page.find("すでに登録"), std::string::npos);

  // The higher score under the old check value: refused, nothing stored.
  Fields forged = form("Forged");
  forged[3].second = score_field(inflated, g.numbers.salt, g.numbers.check);
  const Reply refused = post(s, body_of(forged));
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.page.find("チェック値"), std::string::npos);

  // Without a replay (NO on the upload question): stored, not verified, kept apart.
  const Reply no_replay = post(s, body_of(form("NoReplay", "", false)));
  EXPECT_EQ(no_replay.status, 200) << no_replay.page;

  const std::vector<Row> stored = rows(s);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, "山田～①髙");
  EXPECT_EQ(stored[0].score, g.numbers.high_score);
  EXPECT_EQ(stored[0].verified, 1);
  EXPECT_EQ(stored[0].replay_score, g.numbers.high_score);
  EXPECT_FALSE(stored[1].replay);

  const Reply page = get(s, "/~lumbra/nova-sa/");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.page.find("山田～①髙"), std::string::npos);
  EXPECT_NE(page.page.find("テスト &amp; 100%"), std::string::npos);
  EXPECT_EQ(page.page.find("NoReplay"), std::string::npos);  // the public ranking is verified only
  EXPECT_NE(page.page.find("確かめられなかった登録 (1 件)"), std::string::npos) << page.page;
  EXPECT_EQ(page.page.find("yamada@example.org"), std::string::npos);  // the mail is never shown
  const Reply apart = get(s, "/~lumbra/nova-sa/unverified");
  EXPECT_NE(apart.page.find("NoReplay"), std::string::npos);
  EXPECT_NE(apart.page.find("リプレイなし"), std::string::npos);

  // The verified entry's replay, byte for byte as the game wrote it; no other entry has one.
  const std::string link = "/~lumbra/nova-sa/replay/" + std::to_string(stored[0].id);
  EXPECT_NE(page.page.find("href='" + link + "'"), std::string::npos);
  const Reply file = get(s, link);
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(file.page, std::string(g.replay.begin(), g.replay.end()));
  for (const std::string& bad : {std::to_string(stored[1].id), std::string("0"), std::string("1x"),
                                 std::string("../ranking.db"), std::string("99999999999999999999")})
    EXPECT_EQ(get(s, "/~lumbra/nova-sa/replay/" + bad).status, 404) << bad;
  EXPECT_EQ(s.stop(), 0) << s.log();

  // In a ranking of its own the inflated post is stored unverified, on the other page, with
  // what its replay scored.
  RunningService other(real_game());
  ASSERT_EQ(post(other, body_of(again)).status, 200);
  EXPECT_EQ(get(other).page.find("Again"), std::string::npos);
  const Reply unverified = get(other, "/~lumbra/nova-sa/unverified");
  EXPECT_NE(unverified.page.find("リプレイのスコアは 1,600 pts."), std::string::npos) << unverified.page;
  ASSERT_EQ(rows(other).size(), 1u);
  EXPECT_EQ(rows(other)[0].verified, 0);
  EXPECT_EQ(rows(other)[0].replay_score, g.numbers.high_score);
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
    const bool accepted = (i % 7 != 3 || i % 5 == 1) && i != 25;  // 25 posts the replay again
    const Reply r = post(s, body_of(f));
    EXPECT_EQ(r.status, accepted ? 200 : i == 25 ? 409 : 400) << name;
    stored += accepted;
    verified += i == 0;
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
  EXPECT_NE(get(s).page.find("登録 " + std::to_string(verified) + " 件"), std::string::npos);
  EXPECT_NE(get(s).page.find("(" + std::to_string(stored - verified) + " 件)"), std::string::npos);
  EXPECT_EQ(s.stop(), 0) << s.log();
}

TEST(RankingService, NamesWithMarkupAreShownEscaped) {
  RunningService s(real_game());
  ASSERT_GT(s.port(), 0) << s.log();
  const std::string name = "<script>alert('x')</script>";
  const std::string comment = "<img src=x onerror=\"alert(1)\">";
  ASSERT_EQ(post(s, body_of(form(name, comment, false))).status, 200);
  const std::string page = get(s, "/~lumbra/nova-sa/unverified").page;
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos) << page;
  EXPECT_NE(page.find("&lt;img src=x onerror=&quot;alert(1)&quot;&gt;"), std::string::npos);
  EXPECT_EQ(rows(s).at(0).name, name);  // stored as typed, escaped only when shown
}

// A stand-in of the game's --verify: it leaves a process of its own running (with its output),
// says it started (its own process id, which is also its group's, and the one it left running),
// waits for the test's release (or for ever), and answers like the game for a score of 1600.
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
  // One worker, and no room for a post to wait for it.
  RunningService s({"--game", (marks / "nova").string(), "--min-score", "0", "--workers", "1", "--queue", "0"},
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
  EXPECT_FALSE(second.header("Retry-After").empty());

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
  RunningService s({"--game", (marks / "nova").string(), "--min-score", "0", "--verify-seconds", "3"},
                   {"NOVA_STAND_IN=" + marks.path().string()});
  ASSERT_GT(s.port(), 0) << s.log();
  const Reply r = post(s, body_of(form()));
  EXPECT_EQ(r.status, 503) << r.page;
  EXPECT_TRUE(rows(s).empty());
  // The stand-in, and the sleep it was running, are gone with their process group.
  ASSERT_TRUE(fs::exists(marks / "started")) << s.log();
  EXPECT_EQ(stand_in_processes_left(marks.path()), 0);
  EXPECT_NE(s.log().find("no answer within 3 s"), std::string::npos) << s.log();
  // Its folder is gone too.
  int left = 0;
  for (const auto& e : fs::directory_iterator(s.folder()))
    left += e.path().filename().string().rfind("nova-verify-", 0) == 0;
  EXPECT_EQ(left, 0);
}

// nova-ranking run to its end (killed after 10 s, should it serve): its status and its
// standard error.
struct Finished {
  int status = -1;
  std::string err;
};

Finished run_ranking(std::vector<std::string> args) {
  nova::test::TempFolder folder{"nova-ranking-run"};
  args.insert(args.begin(), NOVA_RANKING_BINARY);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open((folder / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int raw = 0;
  for (int i = 0; i < 1000 && ::waitpid(pid, &raw, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (::waitpid(pid, &raw, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &raw, 0);
    return Finished{};
  }
  return Finished{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, nova::test::read_bytes(folder / "err")};
}

TEST(RankingService, RefusesToStartInOneLineWhenItCannotServe) {
  RunningService running(real_game());
  ASSERT_GT(running.port(), 0) << running.log();
  nova::test::TempFolder folder{"nova-ranking-start"};
  nova::test::write_bytes(folder / "not-runnable", "#!/bin/sh\n");
  nova::test::write_bytes(folder / "bad.conf", "port = 8080\nworkers = many\n");
  const std::string db = (folder / "r.db").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      // No SO_REUSEPORT: a second instance cannot share the port and take part of its requests.
      {"port taken", {"--port", std::to_string(running.port()), "--db", db}, "Address already in use"},
      {"verifier missing", {"--port", "0", "--db", db, "--game", "/nonexistent/nova"}, "missing or cannot be run"},
      {"verifier not runnable",
       {"--port", "0", "--db", db, "--verifier", (folder / "not-runnable").string()},
       "missing or cannot be run"},
      {"database cannot be opened", {"--port", "0", "--db", "/nonexistent/r.db"}, "cannot open the database"},
      {"configuration file missing", {"--config", (folder / "none.conf").string()}, "cannot read"},
      {"bad setting in the file", {"--config", (folder / "bad.conf").string()}, "bad.conf:2"},
  };
  for (const Case& c : cases) {
    const Finished r = run_ranking(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
  }
  // The running one kept its port and answers.
  EXPECT_EQ(get(running).status, 200);
  EXPECT_EQ(running.stop(), 0);
}

// A stand-in that answers at once, like the verifier for a game of 1600 points.
std::vector<std::string> instant_verifier(const nova::test::TempFolder& marks) {
  write_stand_in(marks / "nova");
  nova::test::write_bytes(marks / "release", "");
  return {"--game", (marks / "nova").string(), "--min-score", "0", "--workers", "4"};
}

// The headless verifier takes the replay file alone (no data folder), under its limits, and
// says what the game's --verify says.
TEST(RankingService, AHeadlessVerifierIsGivenTheFileAlone) {
  nova::test::TempFolder marks{"nova-stand-in"};
  const fs::path verifier = marks / "nova-verify";
  nova::test::write_bytes(verifier,
                          "#!/bin/sh\n"
                          "echo \"$#\" \"$@\" > \"$NOVA_STAND_IN/args\"\n"
                          "echo \"$(ulimit -v) $(ulimit -t)\" > \"$NOVA_STAND_IN/limits\"\n"
                          "cmp -s \"$1\" \"$NOVA_STAND_IN/expected\" || exit 2\n"
                          "echo 'verified score=1600 frames=4241 game_over=1 log_ran_out=0 hash=ff5532712c694a54'\n");
  fs::permissions(verifier, fs::perms::owner_all);
  const auto& replay = saved_game().replay;
  nova::test::write_bytes(marks / "expected", std::string(replay.begin(), replay.end()));
  RunningService s(
      {"--verifier", verifier.string(), "--min-score", "0", "--verify-memory-mb", "512", "--verify-seconds", "7"},
      {"NOVA_STAND_IN=" + marks.path().string()});
  ASSERT_GT(s.port(), 0) << s.log();
  const Reply r = post(s, body_of(form()));
  EXPECT_EQ(r.status, 200) << r.page;
  EXPECT_NE(r.page.find("検証済み"), std::string::npos);
  const std::string args = nova::test::read_bytes(marks / "args");
  EXPECT_EQ(args.rfind("1 /", 0), 0u) << args;
  EXPECT_NE(args.find("/r.dat"), std::string::npos) << args;
  // Its address space (KB) and CPU time (s) are limited.
  EXPECT_EQ(nova::test::read_bytes(marks / "limits"), "524288 7\n");
}

TEST(RankingService, FloodsOfUnverifiedPostsStayOffThePublicRanking) {
  const std::int32_t top = 2147483647;
  Fields flood = form("Flood", "", false);
  flood[3].second = score_field(top, 5, score_check(top, 5));  // the check value is public
  {
    RunningService s({"--min-score", "0", "--posts-per-minute", "0"});
    ASSERT_GT(s.port(), 0) << s.log();
    for (int i = 0; i < 500; ++i) ASSERT_EQ(post(s, body_of(flood)).status, 200) << i;
    const Reply page = get(s);
    EXPECT_NE(page.page.find("登録 0 件"), std::string::npos);
    EXPECT_EQ(page.page.find("Flood"), std::string::npos);
    EXPECT_NE(page.page.find("(500 件)"), std::string::npos);
    EXPECT_NE(get(s, "/~lumbra/nova-sa/unverified").page.find("2,147,483,647"), std::string::npos);
  }
  {
    RunningService s({"--min-score", "0", "--posts-per-minute", "0", "--unverified", "refuse"});
    ASSERT_GT(s.port(), 0) << s.log();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(post(s, body_of(flood)).status, 403);
    EXPECT_TRUE(rows(s).empty());
  }
}

TEST(RankingService, OneReplayIsStoredOnceUnderManyNamesAtOnce) {
  nova::test::TempFolder marks{"nova-stand-in"};
  RunningService s(instant_verifier(marks), {"NOVA_STAND_IN=" + marks.path().string()});
  ASSERT_GT(s.port(), 0) << s.log();
  std::vector<std::future<Reply>> posts;
  for (int i = 0; i < 24; ++i)
    posts.push_back(std::async(std::launch::async, [&s, i] {
      return post(s, body_of(form("name" + std::to_string(i))), "application/x-www-form-urlencoded",
                  "127.0.1." + std::to_string(i + 1));
    }));
  int stored = 0, duplicates = 0;
  for (auto& p : posts) {
    const Reply r = p.get();
    stored += r.status == 200;
    duplicates += r.status == 409;
  }
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(duplicates, 23);
  EXPECT_EQ(rows(s).size(), 1u);
}

TEST(RankingService, EachAddressHasItsShareOfPostsAndOfTheQueue) {
  nova::test::TempFolder marks{"nova-stand-in"};
  write_stand_in(marks / "nova");
  RunningService s({"--game", (marks / "nova").string(), "--min-score", "0", "--posts-per-minute", "3", "--workers",
                    "1", "--queue", "4", "--queue-per-client", "2"},
                   {"NOVA_STAND_IN=" + marks.path().string()});
  ASSERT_GT(s.port(), 0) << s.log();
  // Posts a minute: the fourth of one address is refused with the time to wait; another address
  // is not held back.
  const Fields plain = form("Plain", "", false);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(post(s, body_of(plain), "application/x-www-form-urlencoded", "127.0.3.1").status, 200);
  const Reply limited = post(s, body_of(plain), "application/x-www-form-urlencoded", "127.0.3.1");
  EXPECT_EQ(limited.status, 429);
  EXPECT_GE(std::atoi(limited.header("Retry-After").c_str()), 1);
  EXPECT_EQ(post(s, body_of(plain), "application/x-www-form-urlencoded", "127.0.3.2").status, 200);

  // The queue: one address has at most two posts in it, however much room is left.
  auto from = [&](const std::string& address) {
    return std::async(std::launch::async,
                      [&s, address] { return post(s, body_of(form()), "application/x-www-form-urlencoded", address); });
  };
  auto first = from("127.0.4.1");
  ASSERT_TRUE(wait_for(marks / "started"));
  auto second = from("127.0.4.1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Reply third = post(s, body_of(form()), "application/x-www-form-urlencoded", "127.0.4.1");
  EXPECT_EQ(third.status, 503);
  EXPECT_FALSE(third.header("Retry-After").empty());
  auto other = from("127.0.4.2");  // waits with room to spare
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(get(s, "/healthz").page.find("waiting=2 verifying=1"), std::string::npos) << get(s, "/healthz").page;
  nova::test::write_bytes(marks / "release", "");
  EXPECT_EQ(first.get().status, 200);
  EXPECT_EQ(second.get().status, 409);  // the same replay
  EXPECT_EQ(other.get().status, 409);
}

TEST(RankingService, SlowAndOversizedRequestsDoNotHoldTheService) {
  RunningService s({"--min-score", "0", "--request-seconds", "2", "--connections-per-address", "8"});
  ASSERT_GT(s.port(), 0) << s.log();
  // A declared body over the limit is answered before any of it is sent.
  const int big = test::connect_to(s.port());
  ASSERT_GE(big, 0);
  test::send_all(big,
                 "POST /~lumbra/nova-sa/add.cgi HTTP/1.1\r\nHost: x\r\nContent-Type: "
                 "application/x-www-form-urlencoded\r\nContent-Length: 10000000\r\n\r\n");
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(test::read_reply(big, 3).status, 413);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
  ::close(big);

  // Slow clients, each from an address of its own, renewing the library's idle timer with a
  // byte a second: their requests are cut at two seconds as a whole, and the ranking answers
  // meanwhile.
  std::vector<int> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(test::connect_to(s.port(), "127.0.5." + std::to_string(i + 1)));
    test::send_all(slow.back(), "GET / HTTP/1.1\r\n");
  }
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(get(s).status, 200);
  int cut = 0;
  for (int second = 0; second < 5 && cut < 40; ++second) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cut = 0;
    for (const int fd : slow) cut += !test::send_all(fd, "X") || test::read_reply(fd, 0).status == 0;
  }
  for (const int fd : slow) {
    char c;
    pollfd p{fd, POLLIN, 0};
    // Closed by the server: readable, and at its end.
    EXPECT_TRUE(::poll(&p, 1, 3000) == 1 && ::recv(fd, &c, 1, 0) <= 0);
    ::close(fd);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(8));

  // One address holds at most eight connections; others still get in.
  std::vector<int> held;
  for (int i = 0; i < 12; ++i) held.push_back(test::connect_to(s.port(), "127.0.6.1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int refused = 0;
  for (const int fd : held) {
    char c;
    pollfd p{fd, POLLIN, 0};
    refused += ::poll(&p, 1, 0) == 1 && ::recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
  }
  EXPECT_EQ(refused, 4);
  EXPECT_EQ(test::request(s.port(), "GET", "/", "", "", "127.0.6.2").status, 200);
  for (const int fd : held) ::close(fd);
}

TEST(RankingService, StopsOnSigtermWithinItsBoundAnsweringThePostInFlight) {
  nova::test::TempFolder marks{"nova-stand-in"};
  write_stand_in(marks / "nova");  // never released: the verification would run for ever
  RunningService s({"--game", (marks / "nova").string(), "--min-score", "0", "--stop-seconds", "1"},
                   {"NOVA_STAND_IN=" + marks.path().string()});
  ASSERT_GT(s.port(), 0) << s.log();
  auto in_flight = std::async(std::launch::async, [&] { return post(s, body_of(form())); });
  ASSERT_TRUE(wait_for(marks / "started"));
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(s.stop(), 0) << s.log();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(6));
  const Reply r = in_flight.get();
  EXPECT_EQ(r.status, 503) << r.page;
  EXPECT_TRUE(rows(s).empty());
  EXPECT_EQ(stand_in_processes_left(marks.path()), 0);
}

TEST(RankingService, ConfigurationFileLogBackupAndHealth) {
  nova::test::TempFolder folder{"nova-ranking-conf"};
  nova::test::write_bytes(folder / "nova-ranking.conf",
                          "# the settings of the command line, without their dashes\n"
                          "min-score = 0\nposts-per-minute=0\n  trusted-proxy = 127.0.7.1\n");
  RunningService s({"--config", (folder / "nova-ranking.conf").string()});
  ASSERT_GT(s.port(), 0) << s.log();
  EXPECT_EQ(get(s, "/healthz").status, 200);

  // The client's address in the log: from X-Forwarded-For only behind the trusted proxy, and
  // then the address the proxy added (the last one).
  const std::string forwarded = "X-Forwarded-For: 198.51.100.7, 203.0.113.9\r\n";
  EXPECT_EQ(test::request(s.port(), "POST", SUBMIT, body_of(form("ViaProxy", "", false)),
                          "application/x-www-form-urlencoded", "127.0.7.1", forwarded)
                .status,
            200);
  EXPECT_EQ(test::request(s.port(), "POST", SUBMIT, body_of(form("Direct", "", false)),
                          "application/x-www-form-urlencoded", "127.0.7.2", forwarded)
                .status,
            200);
  const std::string log = s.log();
  EXPECT_NE(log.find("203.0.113.9: entry 1 stored"), std::string::npos) << log;
  EXPECT_NE(log.find("127.0.7.2: entry 2 stored"), std::string::npos) << log;
  EXPECT_EQ(log.find("198.51.100.7"), std::string::npos) << log;

  // A copy of the live database, taken while it serves.
  const fs::path copy = folder / "copy.db";
  const Finished backup = run_ranking({"--db", s.db().string(), "--backup", copy.string()});
  EXPECT_EQ(backup.status, 0) << backup.err;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM entries", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 2);
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(post(s, body_of(form("After", "", false))).status, 200);  // it serves on
}

TEST(RankingService, StaleScratchFoldersGoAtTheStart) {
  nova::test::TempFolder scratch{"nova-scratch"};
  fs::create_directories(scratch / ("nova-verify-" + std::to_string(::getpid()) + "-live"));  // this process runs
  fs::create_directories(scratch / "nova-verify-4194000-dead");
  fs::create_directories(scratch / "nova-verify-AbC123");  // an older build's
  fs::create_directories(scratch / "other");
  RunningService s({"--scratch", scratch.path().string()});
  ASSERT_GT(s.port(), 0) << s.log();
  EXPECT_TRUE(fs::exists(scratch / ("nova-verify-" + std::to_string(::getpid()) + "-live")));
  EXPECT_FALSE(fs::exists(scratch / "nova-verify-4194000-dead"));
  EXPECT_FALSE(fs::exists(scratch / "nova-verify-AbC123"));
  EXPECT_TRUE(fs::exists(scratch / "other"));
}

}  // namespace
}  // namespace nova::ranking
