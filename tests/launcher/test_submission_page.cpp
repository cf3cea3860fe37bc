// The submission page: the threshold, refused score files, the device table, the hex lines,
// the ranking host setting, the page's exact bytes, and the panels around it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "common/cp932.h"
#include "fake_view.h"
#include "game_files.h"
#include "launcher/launcher.h"
#include "launcher/ranking_host.h"
#include "launcher/submission_page.h"
#include "launcher_folder.h"

namespace nova::launcher {
namespace {

using test::FakeView;
namespace fs = std::filesystem;

// A launcher folder with a score file and a replay, and the host set in the environment.
class SubmissionFolder {
 public:
  // The variable belongs to the whole process, so the destructor clears it again. This host also
  // appears in the form address of expected_page.
  SubmissionFolder() {
    ::setenv(RANKING_HOST_VARIABLE, "ranking.example.org:8080", 1);
    // Only the data folder is made here; unlike LauncherFolder, this one copies no pictures.
    fs::create_directories(paths().data);
  }
  ~SubmissionFolder() { ::unsetenv(RANKING_HOST_VARIABLE); }
  const LauncherPaths& paths() const { return paths_; }
  void score(const std::string& text) const { nova::test::write_bytes(paths().score_file, text); }
  void replay(const std::string& bytes) const { nova::test::write_bytes(paths().replay_file, bytes); }
  std::string page() const { return nova::test::read_bytes(paths().page); }

  // Presses RANKING, REGIST and then YES or NO; returns the state afterwards.
  PanelState answer(LauncherButton b, FakeView& view) const {
    // The launcher lives only for this call and its state is returned as a copy, while the view
    // belongs to the caller and can be examined afterwards.
    Launcher l(paths(), view);
    l.press(LauncherButton::Ranking);
    l.press(LauncherButton::Regist);
    l.press(b);
    return l.state();
  }

 private:
  // Must stay declared before paths_, which is initialised from its path.
  nova::test::TempFolder temp_{"nova-submit"};
  LauncherPaths paths_{(temp_.path() / "launcher #2 幻灯").string()};
};

// A refusal is more than its message: the question is closed, nothing was loaded and no page is on
// disk.
bool refused(const SubmissionFolder& f, const PanelState& s, const FakeView& v, const std::string& line) {
  return s.message && s.message_line == line && !s.question && v.uris.empty() && !fs::exists(f.paths().page);
}

TEST(SubmissionPage, ScoreMustBeGreaterThanTheThreshold) {
  // 150000 is refused and 150001 accepted, so the score must be strictly greater than the
  // threshold. 2000000000 still fits a signed 32-bit number.
  for (auto [score, accepted] : {std::pair{150000, false}, {150001, true}, {-5, false}, {2000000000, true}}) {
    SubmissionFolder f;
    f.score(test::score_file_text(score, 321));
    FakeView view;
    // NO is pressed, so the missing replay plays no part in the result.
    const PanelState s = f.answer(LauncherButton::No, view);
    if (accepted) {
      EXPECT_TRUE(s.browser && !s.ranking && !s.question && !s.message) << score;
      ASSERT_EQ(view.uris.size(), 1u);
      EXPECT_EQ(view.uris[0], file_uri(f.paths().page));
      EXPECT_NE(f.page().find(" " + std::to_string(score) + "pts."), std::string::npos) << score;
    } else {
      EXPECT_TRUE(refused(f, s, view, SCORE_REFUSED_TEXT)) << score;
      EXPECT_TRUE(s.ranking) << "NO leaves the ranking panel as it was";
    }
  }
}

TEST(SubmissionPage, MissingEditedOrGarbageScoreFilesAreRefused) {
  const std::string valid = test::score_file_text(500000, -77);
  // 99999999999 is too large for 32 bits. 4294967296 is 2 to the power 32, the first value beyond
  // an unsigned 32-bit number; a reader that wrapped around would take it for 0.
  const struct {
    const char* name;
    const char* text;  // nullptr: no file
  } cases[] = {
      {"missing", nullptr},
      {"edited score", "500001,-77,0"},
      {"garbage", "\xff\xfe<html>"},
      {"empty", ""},
      {"two numbers", "500000,-77"},
      {"does not fit 32 bits", "99999999999,1,2"},
      {"check does not fit", "500000,-77,4294967296"},
  };
  for (const auto& c : cases) {
    // Both answers are tried, since a bad score file must be refused with or without an upload.
    for (LauncherButton b : {LauncherButton::Yes, LauncherButton::No}) {
      SubmissionFolder f;
      // With a replay in place, the score file is the only thing that can cause the refusal.
      f.replay(test::replay_file_bytes(false, 5));
      // For the edited score the table's text is not used: the first six characters of the valid
      // file become 500001 and the rest stays, so the check still belongs to 500000.
      if (c.text) f.score(std::strcmp(c.name, "edited score") == 0 ? "500001" + valid.substr(6) : c.text);
      FakeView view;
      const PanelState s = f.answer(b, view);
      EXPECT_TRUE(refused(f, s, view, SCORE_REFUSED_TEXT)) << c.name;
    }
  }
  // The same file unedited is accepted.
  SubmissionFolder f;
  f.score(valid);
  FakeView view;
  EXPECT_TRUE(f.answer(LauncherButton::No, view).browser);
}

TEST(SubmissionPage, DeviceComesFromTheDifferenceOfTheMarks) {
  const struct {
    std::string head;
    const char* text;
    const char* code;
  } cases[] = {
      {test::replay_file_bytes(true, 0), "ゲームパッド", "pad"},
      {test::replay_file_bytes(false, 0), "キーボード", "key"},
      {test::replay_file_bytes(true, -16000), "ゲームパッド", "pad"},
      {test::replay_file_bytes(false, 16000), "キーボード", "key"},
      {"100,-100,    12345", "", ""},  // a difference of neither device
      // Marks that differ by the keyboard's value but lie outside 16 bits.
      {std::to_string(40000 + KEY_VALUE) + ",40000,1", "", ""},
      {std::to_string(-40000 + KEY_VALUE) + ",-40000,1", "", ""},
      {std::to_string(KEY_VALUE) + ",0", "", ""},                  // no comma after the second mark
      {"          " + std::to_string(KEY_VALUE) + ",0,", "", ""},  // the comma falls past byte 16
      {"abc,def,", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes(c.head.begin(), c.head.end());
    const DeviceText d = replay_device(bytes);
    EXPECT_EQ(d.text, c.text) << c.head.substr(0, 20);
    EXPECT_EQ(d.code, c.code) << c.head.substr(0, 20);
  }
}

TEST(SubmissionPage, ReplayBecomesLinesOfOneHundredHexDigits) {
  // An empty replay has no blocks, which leaves just the leading carriage return.
  EXPECT_EQ(hex_encode_replay({}), "\r");
  std::vector<std::uint8_t> bytes(1001);
  // The product is cut to a byte, so the data begins 00 07 0E 15 1C, the digits expected below.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  const std::string thousand = hex_encode_replay({bytes.begin(), bytes.begin() + 1000});
  // 1000 bytes make 20 blocks of 50. Each block is 100 digits and a carriage return, and one more
  // carriage return stands in front: 1 + 20 * 101 = 2021.
  ASSERT_EQ(thousand.size(), 1 + 20 * 101u);
  EXPECT_EQ(thousand.substr(0, 11), "\r00070E151C");
  int blocks = 0;
  const std::string more = hex_encode_replay(bytes, [&] { ++blocks; });
  // The callback runs once for each block, the partly filled last one included.
  EXPECT_EQ(blocks, 21);
  ASSERT_EQ(more.size(), 1 + 21 * 101u);
  EXPECT_EQ(more.substr(0, thousand.size()), thousand);
  // The last block: byte 1000 (1000 * 7 = 0x1B58 -> 0x58), then zero bytes to fill the 50.
  EXPECT_EQ(more.substr(thousand.size()), "58" + std::string(98, '0') + "\r");
  // Digits are in upper case and lines end in a carriage return without a line feed.
  for (char c : more) EXPECT_TRUE(c == '\r' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
}

TEST(SubmissionPage, OnlyAPlainHostGoesIntoTheForm) {
  const struct {
    const char* host;
    bool valid;
  } cases[] = {
      {"ranking.example.org", true},
      {"127.0.0.1:8080", true},
      {"[::1]:49152", true},
      {"[2001:db8::7]", true},
      {"localhost:1", true},
      {"x' onmouseover='a", false},
      {"<script>", false},
      {"u@h", false},
      {"a/b", false},
      {"", false},
      {"h:0", false},
      {"h:65536", false},
      {"h:", false},
      {"-h.org", false},
      {"h-.org", false},
      {"a..b", false},
      {"[::1", false},
      {"[::1]x", false},
      {"[fe80::1%eth0]:80", false},
      {"h:80:90", false},
      {"h\r\nx", false},
      {"h'", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_host(c.host), c.valid) << c.host;
  for (const char* bad : {"x' onmouseover='a", "<script>", "u@h", "a/b"}) {
    SubmissionFolder f;
    ::setenv(RANKING_HOST_VARIABLE, bad, 1);
    f.score(test::score_file_text(900000, 3));
    FakeView view;
    const PanelState s = f.answer(LauncherButton::No, view);
    EXPECT_TRUE(s.message && !fs::exists(f.paths().page) && view.uris.empty()) << bad;
    EXPECT_NE(s.message_line.find(RANKING_HOST_VARIABLE), std::string::npos) << s.message_line;
  }
}

TEST(SubmissionPage, HostSettingComesFromTheEnvironmentThenTheFileThenTheDefault) {
  nova::test::TempFolder folder("nova-host");
  ::unsetenv(RANKING_HOST_VARIABLE);
  RankingHost h = ranking_host_setting(folder.path().string());
  EXPECT_TRUE(h.valid);
  EXPECT_EQ(h.host, DEFAULT_RANKING_HOST);
  // Shows that a comment line and blanks around the equals sign are accepted.
  nova::test::write_bytes(folder / SETTINGS_FILE, "# the ranking\nranking_host = scores.example.net:8000\n");
  h = ranking_host_setting(folder.path().string());
  EXPECT_EQ(h.host, "scores.example.net:8000");
  EXPECT_EQ(h.source, SETTINGS_FILE);
  nova::test::write_bytes(folder / SETTINGS_FILE, "ranking_host=evil.org/x?\n");
  // A bad host in the file is reported as invalid; the default does not silently take its place.
  EXPECT_FALSE(ranking_host_setting(folder.path().string()).valid);
  ::setenv(RANKING_HOST_VARIABLE, "[::1]:9000", 1);
  // The file still holds the bad host, so this answer can only come from the environment.
  h = ranking_host_setting(folder.path().string());
  EXPECT_EQ(h.host, "[::1]:9000");
  ::unsetenv(RANKING_HOST_VARIABLE);
}

// The page of the fields below, line by line as the ranking server expects it.
std::string expected_page(bool upload, const std::string& hex) {
  const std::string cr = "\r";
  std::string p;
  for (const char* l :
       {"<html><head><meta http-equiv='content-type' content='text/html; charset=Shift_JIS'></head>",
        "<body text='#00ff88' bgcolor='#000000'><center>",
        "<br><b><i>幻 灯 連 星 N O V A　　ス コ ア ア タ ッ ク</i></b>",
        "<form action='http://ranking.example.org:8080/~lumbra/nova-sa/add.cgi' method='POST'>", "<table border='0'>",
        "<tr><td colspan='2'><hr color='#00ff88' size='1'></td></tr>",
        "<tr><td><b>スコア</b></td><td align='right'><font size='+2'><b> 234567pts.</b></font></td></tr>",
        "<tr><td><b>ハンドルネーム</b></td><td><input type='text' size='30' maxlength='30' name='name'></td></tr>",
        "<tr><td><b>メールアドレス</b></td><td><input type='text' size='30' maxlength='40' name='mail'></td></tr>",
        "<tr><td><b>コメント</b></td><td><input type='text' size='40' maxlength='50' name='comment'></td></tr>",
        "<tr><td><b>入力デバイス</b></td><td>ゲームパッド</td></tr>"})
    p += l + cr;
  p += std::string("<tr><td><b>リプレイ</b></td><td>アップロード") + (upload ? "する" : "しない") + "</td></tr>" + cr;
  p += "<tr><td colspan='2' align='right'><input type='submit' value='　登録する　'></td></tr>" + cr;
  p += "<tr><td colspan='2'><hr color='#00ff88' size='1'></td></tr>" + cr;
  p += "<tr><td colspan='2' align='right'><font "
       "size='-1'>ユーザー識別・連絡等に必要ですので<br>メールアドレスは正しく入力"
       "してください.<br>なお,ランキング表示画面では表示されません.</font></td></tr>" +
       cr;
  if (upload)
    p += "<tr><td colspan='2'><hr color='#00ff88' size='1'></td></tr><tr><td colspan='2' align='right'><font "
         "size='-1'>リプレイファイルをアップロードする場合には多少時間がかかります.<br>登録ボタンをクリックした後,"
         "しばらく"
         "お待ちください.</font></td></tr>" +
         cr;
  p += "</table>" + cr;
  p += "<input type='hidden' name='score' value=' 234567,-12, " + std::to_string(score_check(234567, -12)) + "'>" + cr;
  p += "<input type='hidden' name='device' value='pad'>" + cr;
  p += (upload ? "<textarea rows='1' cols='10' name='replay' style='visibility:hidden'>" + hex + "</textarea>" : "") +
       cr;
  p += "</form></center></body></html>" + cr + "\r\n";
  return p;
}

TEST(SubmissionPage, PageBytesAreTheFixedTextInShiftJis) {
  const std::string replay = test::replay_file_bytes(true, -300);
  for (bool upload : {false, true}) {
    SubmissionFolder f;
    f.score(test::score_file_text(234567, -12));
    f.replay(replay);
    FakeView view;
    const PanelState s = f.answer(upload ? LauncherButton::Yes : LauncherButton::No, view);
    ASSERT_TRUE(s.browser) << s.message_line;
    // The encoder has its own test above, so its result is used here to check how the page holds
    // the hex text.
    const std::string hex = hex_encode_replay({replay.begin(), replay.end()});
    const std::string page = f.page();
    EXPECT_TRUE(to_cp932(expected_page(upload, hex)) == page) << upload;
    // Shift-JIS itself, not UTF-8: "スコア" is 83 58 83 52 83 41.
    EXPECT_NE(page.find("\x83\x58\x83\x52\x83\x41"), std::string::npos);
    EXPECT_EQ(page.find('\n'), page.size() - 1);
    // With the upload the message panel showed the preparation line on the way.
    const std::vector<std::string> lines = view.message_lines();
    EXPECT_EQ(lines, upload ? std::vector<std::string>{PREPARING_UPLOAD_TEXT} : std::vector<std::string>{});
  }
}

TEST(SubmissionPage, MissingOversizedOrDamagedReplaysAndFailedWrites) {
  // Each block below has its own folder and launcher, so no page or replay from one case reaches
  // the next.
  const std::string score = test::score_file_text(400000, 9);
  {  // YES without a replay is a page without one.
    SubmissionFolder f;
    f.score(score);
    FakeView view;
    const PanelState s = f.answer(LauncherButton::Yes, view);
    // YES was pressed, yet the launcher itself changes the choice to NO when there is no replay it
    // can send.
    EXPECT_EQ(s.upload_choice, "NO");
    EXPECT_NE(f.page().find("\x83\x41\x83\x62\x83\x76\x83\x8D\x81\x5B\x83\x68\x82\xB5\x82\xC8\x82\xA2"),
              std::string::npos);  // "アップロードしない"
    EXPECT_EQ(f.page().find("name='replay'"), std::string::npos);
  }
  {  // Larger than any replay of the game: as if missing (no device, no upload).
    SubmissionFolder f;
    f.score(score);
    // The filler alone is as long as the limit, so together with the replay in front of it the
    // file is over.
    f.replay(test::replay_file_bytes(false, 1) + std::string(MAX_REPLAY_BYTES, '7'));
    FakeView view;
    EXPECT_EQ(f.answer(LauncherButton::Yes, view).upload_choice, "NO");
    EXPECT_NE(f.page().find("name='device' value=''"), std::string::npos);
  }
  {  // Damaged marks: an empty device, the replay still sent.
    SubmissionFolder f;
    f.score(score);
    f.replay("99999,88888,1\x01\x02");
    FakeView view;
    EXPECT_TRUE(f.answer(LauncherButton::Yes, view).browser);
    EXPECT_NE(f.page().find("name='device' value=''"), std::string::npos);
    // The file has 15 bytes: 13 characters of text, then 01 and 02. They give 30 digits, and 70
    // zeros fill the line to 100.
    EXPECT_NE(f.page().find("\r39393939392C38383838382C310102" + std::string(70, '0') + "\r</textarea>"),
              std::string::npos);
  }
  {  // The page cannot be written (a folder in its place): a message, no navigation.
    SubmissionFolder f;
    f.score(score);
    // A folder that is not empty can neither be opened for writing nor deleted by a plain remove,
    // so the write fails whichever way it is tried.
    fs::create_directories(fs::path(f.paths().page) / "x");
    FakeView view;
    const PanelState s = f.answer(LauncherButton::No, view);
    EXPECT_TRUE(s.message);
    EXPECT_NE(s.message_line.find("add.html"), std::string::npos);
    EXPECT_TRUE(view.uris.empty());
    EXPECT_FALSE(s.browser);
  }
}

}  // namespace
}  // namespace nova::launcher
