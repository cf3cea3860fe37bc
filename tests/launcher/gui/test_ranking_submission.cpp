// The submission end to end: the launcher builds add.html, its own view loads it, a script
// fills the form and submits it, and a recorder on 127.0.0.1 receives the fields.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <utility>

#include "game_files.h"
#include "recorder.h"
#include "run_launcher.h"

namespace nova::launcher {
namespace {

using test::LauncherFolder;
namespace fs = std::filesystem;

// The fields of an application/x-www-form-urlencoded body, in order, decoded to bytes.
std::vector<std::pair<std::string, std::string>> form_fields(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  auto decode = [](const std::string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '+')
        r += ' ';
      else if (s[i] == '%' && i + 2 < s.size()) {
        r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else
        r += s[i];
    }
    return r;
  };
  std::size_t at = 0;
  while (at <= body.size() && !body.empty()) {
    std::size_t amp = body.find('&', at);
    if (amp == std::string::npos) amp = body.size();
    const std::string pair = body.substr(at, amp - at);
    const std::size_t eq = pair.find('=');
    out.emplace_back(decode(pair.substr(0, eq)), eq == std::string::npos ? "" : decode(pair.substr(eq + 1)));
    at = amp + 1;
  }
  return out;
}

std::string unhex(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return bytes;
}

// The parameter tells whether the replay is uploaded: true presses yes at the question, false
// presses no.
class RankingSubmission : public ::testing::TestWithParam<bool> {};

TEST_P(RankingSubmission, TheLaunchersViewPostsTheFormToTheRankingHost) {
  const bool upload = GetParam();
  test::Recorder recorder;
  ASSERT_GT(recorder.port(), 0);
  LauncherFolder folder("nova-ranking");
  test::install_launcher(folder);
  nova::test::write_bytes(folder.paths().score_file, test::score_file_text(876543, 21));
  const std::string replay = test::replay_file_bytes(true, 777);
  nova::test::write_bytes(folder.paths().replay_file, replay);
  nova::test::write_bytes(folder.root() / "NOVAexec.conf",
                          "ranking_host=127.0.0.1:" + std::to_string(recorder.port()) + "\n");
  const fs::path script = folder.root() / "fill.js";
  nova::test::write_bytes(script,
                          "var f = document.forms[0];\n"
                          "f.elements['name'].value = '山田～①髙';\n"
                          "f.elements['mail'].value = 'yamada@example.org';\n"
                          "f.elements['comment'].value = 'テスト & 100%';\n"
                          "f.submit();\n");
  ::unsetenv("NOVA_RANKING_HOST");
  const test::LauncherRun run =
      run_launcher(folder, {"--script", script.string(), "--press", "ranking", "--press", "regist", "--press",
                            upload ? "yes" : "no", "--press", "script", "--press", "quit"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.log.find("loaded ok " + file_uri(folder.paths().page) + " title="), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("loaded ok http://127.0.0.1:" + std::to_string(recorder.port()) +
                         "/~lumbra/nova-sa/add.cgi title=recorded"),
            std::string::npos)
      << run.log;
  const std::vector<std::string> posts = recorder.posts();
  ASSERT_EQ(posts.size(), 1u) << run.log;
  const auto fields = form_fields(posts[0]);
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.first);
  const std::vector<std::string> expected_names =
      upload ? std::vector<std::string>{"name", "mail", "comment", "score", "device", "replay"}
             : std::vector<std::string>{"name", "mail", "comment", "score", "device"};
  ASSERT_EQ(names, expected_names);
  EXPECT_EQ(fields[0].second, "\x8E\x52\x93\x63\x81\x60\x87\x40\xFB\xFC");  // 山田～①髙 in CP932
  EXPECT_EQ(fields[1].second, "yamada@example.org");
  EXPECT_EQ(fields[2].second, "\x83\x65\x83\x58\x83\x67 & 100%");
  EXPECT_EQ(fields[3].second, " 876543, 21, " + std::to_string(score_check(876543, 21)));
  EXPECT_EQ(fields[4].second, "pad");
  if (upload) {
    std::string hex;
    for (char c : fields[5].second)
      if (c != '\r' && c != '\n') hex += c;
    const std::string bytes = unhex(hex);
    ASSERT_EQ(bytes.size(), (replay.size() + 49) / 50 * 50);
    EXPECT_TRUE(bytes.substr(0, replay.size()) == replay);
    EXPECT_EQ(bytes.substr(replay.size()), std::string(bytes.size() - replay.size(), '\0'));
  }
  // The page stays until the launcher ends; QUIT removed it.
  EXPECT_FALSE(fs::exists(folder.paths().page));
}

// Names the two runs Upload and NoUpload instead of numbering them.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutReplay, RankingSubmission, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Upload" : "NoUpload"; });

}  // namespace
}  // namespace nova::launcher
