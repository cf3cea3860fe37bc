// The ranking's pages in the launcher's own view: with the server unreachable the view shows
// the launcher's message page; the server's pages fit the view's width.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <regex>

#include "game_files.h"
#include "run_launcher.h"
#ifdef NOVA_RANKING_BINARY
#include "common/cp932.h"
#include "frontend/score_check.h"
#include "ranking/form_post.h"
#include "ranking/service/http_client.h"
#include "ranking/service/running_service.h"
#endif

namespace nova::launcher {
namespace {

using test::LauncherFolder;
namespace fs = std::filesystem;

// A port nothing listens on: bound once, then closed.
int closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A launcher folder with a score above the threshold, its ranking host the given port, and the
// script every "script" step runs.
void prepare(const LauncherFolder& folder, int port, const std::string& script) {
  test::install_launcher(folder);
  nova::test::write_bytes(folder.paths().score_file, test::score_file_text(876543, 21));
  nova::test::write_bytes(folder.root() / "NOVAexec.conf", "ranking_host=127.0.0.1:" + std::to_string(port) + "\n");
  nova::test::write_bytes(folder.root() / "view.js", script);
  ::unsetenv("NOVA_RANKING_HOST");
}

const char* const SUBMIT_SCRIPT =
    "var f = document.forms[0];\n"
    "if (f) { f.elements['name'].value = 'Player'; f.submit(); }\n";

TEST(RankingView, AnUnreachableServerShowsTheLaunchersOwnMessage) {
  LauncherFolder folder("nova-ranking-view");
  const int port = closed_port();
  prepare(folder, port, SUBMIT_SCRIPT);
  const test::LauncherRun run =
      run_launcher(folder, {"--script", (folder.root() / "view.js").string(), "--press", "ranking", "--press", "regist",
                            "--press", "no", "--press", "script", "--press", "quit"});
  EXPECT_EQ(run.status, 0) << run.output;
  // One failed load, showing the launcher's page in place of the view's own error page.
  const std::string failed = "loaded failed http://127.0.0.1:" + std::to_string(port) +
                             "/~lumbra/nova-sa/add.cgi title=ランキングサーバーに接続できません";
  EXPECT_NE(run.log.find(failed), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find(failed), run.log.rfind("loaded failed")) << run.log;
}

#ifdef NOVA_RANKING_BINARY
TEST(RankingView, TheServersPagesFitTheView) {
  ranking::test::RunningService service({"--posts-per-minute", "0"});
  ASSERT_GT(service.port(), 0) << service.log();
  // The longest texts the form takes, without a place to break a line.
  for (const auto& [name, comment] :
       {std::pair<std::string, std::string>{std::string(30, 'W'), std::string(50, 'M')},
        {"髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙髙",
         "ああああああああああああああああああああああああああああああああああああああああああああああああああ"}}) {
    const ranking::test::Fields f = {{"name", to_cp932(name).value_or("")},
                                     {"mail", ""},
                                     {"comment", to_cp932(comment).value_or("")},
                                     {"score", ranking::test::score_field(2147483647, 3, score_check(2147483647, 3))},
                                     {"device", "pad"}};
    ASSERT_EQ(ranking::test::request(service.port(), "POST", "/~lumbra/nova-sa/add.cgi", ranking::test::body_of(f),
                                     "application/x-www-form-urlencoded")
                  .status,
              200);
  }
  LauncherFolder folder("nova-ranking-view");
  // The form is sent; the answer page's width goes along to the entries' page, and both widths
  // to the address of the ranking, which the log records.
  prepare(folder, service.port(),
          std::string(SUBMIT_SCRIPT) +
              "var w = document.documentElement.scrollWidth + '/' + window.innerWidth;\n"
              "if (!f && location.pathname.endsWith('add.cgi')) location.href = '/~lumbra/nova-sa/unverified#' + w;\n"
              "else if (!f) location.href = '/~lumbra/nova-sa/?' + location.hash.substring(1) + '_' + w;\n");
  const test::LauncherRun run = run_launcher(
      folder, {"--script", (folder.root() / "view.js").string(), "--press", "ranking", "--press", "regist", "--press",
               "no", "--press", "script", "--press", "script", "--press", "script", "--press", "quit"});
  EXPECT_EQ(run.status, 0) << run.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.log, m, std::regex("\\?(\\d+)/(\\d+)_(\\d+)/(\\d+) title="))) << run.log;
  EXPECT_LE(std::stoi(m[1]), std::stoi(m[2])) << "the answer page is wider than the view";
  EXPECT_LE(std::stoi(m[3]), std::stoi(m[4])) << "the entries' page is wider than the view";
  EXPECT_GE(std::stoi(m[4]), 590);  // the view is the 600-pixel one
}
#endif

}  // namespace
}  // namespace nova::launcher
