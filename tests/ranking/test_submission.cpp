// The ranking form's fields, the replay field, the reply of --verify and the pages' escaping,
// without a server.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "frontend/score_check.h"
#include "ranking/form_body.h"
#include "ranking/form_post.h"
#include "ranking/pages.h"
#include "ranking/replay_field.h"
#include "ranking/replay_verifier.h"
#include "ranking/submission.h"

namespace nova::ranking {
namespace {

using test::body_of;
using test::Fields;
using test::score_field;

// A replay file in the game's layout: header, then 4000 records "time, direction, buttons".
std::string replay_bytes(char last_buttons = 0) {
  // The header is 20 bytes: 11 up to the second comma, then the seed right-aligned in 9.
  std::string bytes = "3141,-1414,    24680";
  // The zero is appended as a char; inside a C string literal it would end the text there.
  bytes += std::string("1") + '\x00' + '\x08';
  // The first record takes 3 bytes and the other 3999 take 4 each, so the file is 20 + 3 + 15996 =
  // 16019 bytes long. Only the very last byte follows last_buttons; by default it is zero and
  // looks just like the filling that hex_field adds.
  for (int i = 1; i < 4000; ++i) bytes += std::string("-1") + '\x00' + (i == 3999 ? last_buttons : '\x00');
  return bytes;
}

// The launcher's field: CR, then 100 upper-case digits per 50 bytes (the last block filled up
// with zero bytes) and a CR; the browser sends every line end as CR LF.
std::string hex_field(const std::string& bytes, std::size_t fill = 50) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "\r\n";
  for (std::size_t at = 0; at < bytes.size(); at += 50) {
    for (std::size_t i = at; i < at + fill && (i < at + 50 || fill > 50); ++i) {
      // Past the end of the file the digits are those of a zero byte. 16019 bytes make 321 blocks,
      // the last holding 19 bytes of the file and 31 of filling.
      const auto b = static_cast<unsigned char>(i < bytes.size() ? bytes[i] : 0);
      text += digits[b >> 4];
      text += digits[b & 15];
    }
    text += "\r\n";
  }
  return text;
}

// Takes a string rather than a char because a CP932 character may need two bytes: 31 times
// "\x82\xA0" is 31 characters but 62 bytes, which tells a limit in characters from one in bytes.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// What the launcher's page posts for a score of 250000 with a replay.
Fields genuine_fields() {
  return {{"name", *nova::to_cp932("山田～①髙")},
          {"mail", "yamada@example.org"},
          {"comment", *nova::to_cp932("テスト & 100%")},
          {"score", score_field(250000, -21, score_check(250000, -21))},
          {"device", "key"},
          {"replay", hex_field(replay_bytes())}};
}

TEST(FormBody, FieldsKeepTheirOrderAndDecodeToBytes) {
  // One body for several rules: b stays ahead of a, "+" becomes a blank while "%2B" becomes a real
  // plus, and "d" without an equals sign is a field with an empty value.
  const auto fields = parse_form_body("b=%82%A0+x&a=&c=1%2B1&d");
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 4u);
  EXPECT_EQ((*fields)[0], std::make_pair(std::string("b"), std::string("\x82\xA0 x")));
  EXPECT_EQ((*fields)[1].first, "a");
  EXPECT_EQ((*fields)[2].second, "1+1");
  EXPECT_EQ((*fields)[3].second, "");
  // An escape cut short or with a digit that is not hex refuses the whole body, in a name as well
  // as in a value.
  for (const char* bad : {"a=%", "a=%4", "a=%G0", "%zz=1"}) EXPECT_FALSE(parse_form_body(bad)) << bad;
}

TEST(Submission, TheLaunchersFormIsTaken) {
  const CheckedSubmission c = check_submission(body_of(genuine_fields()), SubmissionRules{});
  ASSERT_TRUE(c.submission) << c.refusal.reason;
  const Submission& s = *c.submission;
  EXPECT_EQ(s.name, "山田～①髙");
  EXPECT_EQ(s.comment, "テスト & 100%");
  EXPECT_EQ(s.score, 250000);
  EXPECT_EQ(s.salt, -21);
  EXPECT_EQ(s.device, "key");
  ASSERT_TRUE(s.replay);
  const std::string file = replay_bytes();
  // The field carried 321 * 50 = 16050 bytes; the 31 zeros after the last record must be dropped,
  // but not the zero that ends the record itself.
  EXPECT_EQ(std::string(s.replay->begin(), s.replay->end()), file);  // the filling is gone

  Fields without = genuine_fields();
  without.pop_back();  // NO on the upload question: no replay field
  // After the pop the device is the last field; left empty, it is accepted when no replay comes
  // with it.
  without[4].second = "";
  const CheckedSubmission no_replay = check_submission(body_of(without), SubmissionRules{});
  ASSERT_TRUE(no_replay.submission) << no_replay.refusal.reason;
  EXPECT_FALSE(no_replay.submission->replay);
}

TEST(Submission, BadFieldsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    void (*change)(Fields&);
    const char* reason;  // a part of the refusal's sentence
    int status = 400;
  } cases[] = {
      {"fields out of order", [](Fields& f) { std::swap(f[0], f[1]); }, "項目"},
      {"a field missing", [](Fields& f) { f.erase(f.begin() + 2); }, "項目"},
      {"a field too many",
       [](Fields& f) {
         f.push_back({"x", "1"});
       },
       "項目"},
      {"a lone lead byte", [](Fields& f) { f[0].second = "\x82"; }, "文字コード"},
      {"UTF-8 in place of CP932", [](Fields& f) { f[2].second = "テスト"; }, "文字コード"},
      {"31 characters", [](Fields& f) { f[0].second = repeat("\x82\xA0", 31); }, "30文字"},
      {"51 characters", [](Fields& f) { f[2].second = repeat("a", 51); }, "50文字"},
      {"no name", [](Fields& f) { f[0].second = ""; }, "ハンドルネームを入力"},
      {"a control character", [](Fields& f) { f[2].second = "a\tb"; }, "使えない文字"},
      {"score without blanks",
       [](Fields& f) { f[3].second = "250000,-21," + std::to_string(score_check(250000, -21)); }, "形式"},
      {"score of two numbers", [](Fields& f) { f[3].second = " 250000,-21"; }, "形式"},
      {"score past 32 bits", [](Fields& f) { f[3].second = " 9999999999,-21, 1"; }, "形式"},
      {"forged check", [](Fields& f) { f[3].second = score_field(250000, -21, score_check(250000, -21) + 1); },
       "チェック値"},
      {"edited score", [](Fields& f) { f[3].second = score_field(990000, -21, score_check(250000, -21)); },
       "チェック値"},
      {"150000 points", [](Fields& f) { f[3].second = score_field(150000, 7, score_check(150000, 7)); }, "最低基準"},
      {"another device", [](Fields& f) { f[4].second = "mouse"; }, "デバイス"},
      {"not hex", [](Fields& f) { f[5].second = hex_field(replay_bytes()) + "<"; }, "16進数"},
      {"replay cut short", [](Fields& f) { f[5].second = hex_field(replay_bytes().substr(0, 9000)); }, "壊れて"},
      {"filling that is not zero", [](Fields& f) { f[5].second = hex_field(replay_bytes()) + "01"; }, "壊れて"},
      {"a whole block of filling", [](Fields& f) { f[5].second = hex_field(replay_bytes(), 100); }, "壊れて"},
      {"an odd digit", [](Fields& f) { f[5].second += "0"; }, "壊れて"},
      {"an empty replay", [](Fields& f) { f[5].second = "\r\n"; }, "壊れて"},
      {"a huge replay", [](Fields& f) { f[5].second = std::string(2 * 60000, '0'); }, "大きすぎ", 413},
  };
  for (const Case& c : cases) {
    Fields fields = genuine_fields();
    c.change(fields);
    const CheckedSubmission checked = check_submission(body_of(fields), SubmissionRules{});
    EXPECT_FALSE(checked.submission) << c.name;
    EXPECT_NE(checked.refusal.reason.find(c.reason), std::string::npos) << c.name << ": " << checked.refusal.reason;
    EXPECT_EQ(checked.refusal.status, c.status) << c.name;
  }
  // The threshold is the service's setting: 150001 passes the launcher's.
  Fields above = genuine_fields();
  above[3].second = score_field(150001, 7, score_check(150001, 7));
  EXPECT_TRUE(check_submission(body_of(above), SubmissionRules{}).submission);
}

TEST(ReplayField, TheFileEndsAfterItsLastRecordEvenWhenThatEndsInZeroBytes) {
  // The file's last byte is 0, like the filling after it: the records, not the zeros, say where
  // it ends. Lower-case digits and bare line ends are taken too.
  const std::string file = replay_bytes(0);
  for (const std::string& field : {hex_field(file), std::string("\n") + [&] {
                                     std::string t = hex_field(file);
                                     for (char& c : t)
                                       c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                                     return t;
                                   }()}) {
    const ReplayField r = decode_replay_field(field);
    ASSERT_EQ(r.fault, ReplayFieldFault::NONE);
    EXPECT_EQ(std::string(r.file.begin(), r.file.end()), file);
  }
  // Without any filling (a field written by hand) it is the same file.
  std::string exact;
  for (const unsigned char b : file) exact += "0123456789ABCDEF"[b >> 4], exact += "0123456789ABCDEF"[b & 15];
  EXPECT_EQ(decode_replay_field(exact).file.size(), file.size());
}

TEST(VerifyReply, TheGamesLineBecomesAnOutcome) {
  struct Case {
    int status;
    const char* output;
    Verification::Outcome outcome;
    std::int32_t score;
  } cases[] = {
      {0, "verified score=1600 frames=4241 game_over=1 log_ran_out=0 hash=ff5532712c694a54\n", Verification::VERIFIED,
       1600},
      {1, "unverified score=900 frames=120000 game_over=0 log_ran_out=0 hash=1\n", Verification::UNVERIFIED, 0},
      {1, "unverified score=900 frames=9000 game_over=1 log_ran_out=1 hash=1\n", Verification::UNVERIFIED, 0},
      {2, "nova: 'r.dat' ends before its 4000th record: it cannot be verified\n", Verification::DAMAGED, 0},
      {0, "unverified score=1600 frames=1 game_over=0 log_ran_out=0 hash=1\n", Verification::FAILED, 0},
      {0, "verified score=lots frames=1 game_over=1 log_ran_out=0 hash=1\n", Verification::FAILED, 0},
      {0, "", Verification::FAILED, 0},
      {3, "nova: another game is already running\n", Verification::FAILED, 0},
      {-1, "", Verification::FAILED, 0},
  };
  for (const Case& c : cases) {
    const Verification v = read_verify_reply(c.status, c.output);
    EXPECT_EQ(v.outcome, c.outcome) << c.output;
    if (c.outcome == Verification::VERIFIED) {
      EXPECT_EQ(v.score, c.score);
      EXPECT_EQ(v.frames, 4241);
      EXPECT_EQ(v.hash, "ff5532712c694a54");
    }
  }
  EXPECT_TRUE(read_verify_reply(1, cases[2].output).log_ran_out);
}

TEST(Pages, EveryTextIsEscaped) {
  EXPECT_EQ(html_escape("<a href=\"x\" title='y'>&</a>"),
            "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;");
  ListedEntry e;
  e.name = "<script>alert(1)</script>";
  e.comment = "<img src=x onerror=alert(2)>";
  e.submitted_at = "2026-12-18 10:00:00";
  e.device = "pad";
  e.score = 1234567;
  e.has_replay = true;
  e.replay_score = 1600;
  const std::string page = unverified_page({e}, 1);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("1,234,567 pts."), std::string::npos);
  EXPECT_NE(page.find("リプレイのスコアは 1,600 pts."), std::string::npos);
  EXPECT_NE(page.find("ゲームパッド"), std::string::npos);
  EXPECT_EQ(stored_page(e).find("<script>"), std::string::npos);
  EXPECT_EQ(refusal_page("<u>").find("<u>"), std::string::npos);
}

}  // namespace
}  // namespace nova::ranking
