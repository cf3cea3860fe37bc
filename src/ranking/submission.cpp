// Checking a posted ranking form field by field.
#include "ranking/submission.h"

#include <climits>

#include "common/cp932.h"
#include "frontend/score_check.h"
#include "ranking/form_body.h"
#include "ranking/replay_field.h"

namespace nova::ranking {

namespace {

// check_submission compares posted names with this array by position, so a repeated, reordered or
// unknown field is refused, and its fixed indexes 0 to 5 depend on this order.
const char* const FIELD_NAMES[] = {"name", "mail", "comment", "score", "device", "replay"};

// The submission stays empty, which is what marks a refusal; 400 serves malformed or rejected
// values, and only an oversized replay passes another status.
CheckedSubmission refused(const std::string& reason, int status = 400) {
  CheckedSubmission c;
  c.refusal = Refusal{status, reason};
  return c;
}

// UTF-8 characters of text (already known to be valid).
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the three bytes E3 81 82
  // count as one character.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

bool has_control_character(const std::string& text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes of a multi-byte UTF-8 character are 0x80 or more, so this bytewise test cannot hit the
    // middle of one. Tabs and line breaks are refused too.
    if (b < 0x20 || b == 0x7F) return true;
  }
  return false;
}

// One number as the page writes it: a blank and digits, or "-" and digits, fitting 32 bits.
bool page_number(const std::string& text, std::int32_t& out) {
  // Eleven characters are a sign and ten digits, so v stays below 10^10 and cannot overflow. "
  // 2147483648" passes here and fails the range test below, while "-2147483648" is accepted.
  if (text.size() < 2 || text.size() > 11 || (text[0] != ' ' && text[0] != '-')) return false;
  long long v = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

bool score_numbers(const std::string& field, Submission& s) {
  const std::size_t a = field.find(',');
  // Without a first comma b becomes npos as well, so one test covers both missing commas. A third
  // comma would stay in the last part, where page_number refuses it.
  const std::size_t b = a == std::string::npos ? a : field.find(',', a + 1);
  if (b == std::string::npos) return false;
  // " 200000, 17,-5" is cut into " 200000", " 17" and "-5"; the blanks belong to the numbers. On
  // failure s may be partly filled, and the caller drops it.
  return page_number(field.substr(0, a), s.score) && page_number(field.substr(a + 1, b - a - 1), s.salt) &&
         page_number(field.substr(b + 1), s.check);
}

struct TextField {
  const char* label;
  std::size_t max_characters;
};

// A text field in CP932 to UTF-8; an empty optional with the reason set when refused.
std::optional<std::string> text_field(const std::string& cp932, const TextField& f, std::string& reason) {
  auto utf8 = nova::from_cp932(cp932);
  if (!utf8) {
    reason = std::string(f.label) + "の文字コードが Shift_JIS (CP932) ではありません.";
    return std::nullopt;
  }
  if (characters(*utf8) > f.max_characters) {
    reason = std::string(f.label) + "は" + std::to_string(f.max_characters) + "文字までです.";
    return std::nullopt;
  }
  if (has_control_character(*utf8)) {
    reason = std::string(f.label) + "に使えない文字が含まれています.";
    return std::nullopt;
  }
  return utf8;
}

}  // namespace

CheckedSubmission check_submission(const std::string& body, const SubmissionRules& rules) {
  const auto fields = parse_form_body(body);
  if (!fields || fields->size() < 5 || fields->size() > 6) return refused("フォームの項目が正しくありません.");
  for (std::size_t i = 0; i < fields->size(); ++i)
    if ((*fields)[i].first != FIELD_NAMES[i]) return refused("フォームの項目が正しくありません.");

  Submission s;
  std::string reason;
  const TextField texts[] = {{"ハンドルネーム", 30}, {"メールアドレス", 40}, {"コメント", 50}};
  std::string* targets[] = {&s.name, &s.mail, &s.comment};
  for (int i = 0; i < 3; ++i) {
    auto text = text_field((*fields)[i].second, texts[i], reason);
    if (!text) return refused(reason);
    *targets[i] = std::move(*text);
  }
  if (s.name.empty()) return refused("ハンドルネームを入力してください.");

  if (!score_numbers((*fields)[3].second, s)) return refused("スコアの形式が正しくありません.");
  if (score_check(s.score, s.salt) != s.check) return refused("スコアのチェック値が合いません. 登録できません.");
  if (s.score <= rules.min_score) return refused("スコアが最低基準をクリアしていません. 登録できません.");

  s.device = (*fields)[4].second;
  if (s.device != "pad" && s.device != "key" && !s.device.empty())
    return refused("入力デバイスの値が正しくありません.");

  if (fields->size() == 6) {
    ReplayField replay = decode_replay_field((*fields)[5].second);
    switch (replay.fault) {
      case ReplayFieldFault::NONE:
        break;
      case ReplayFieldFault::NOT_HEX:
        return refused("リプレイデータに16進数でない文字が含まれています.");
      case ReplayFieldFault::TOO_LARGE:
        return refused("リプレイデータが大きすぎます.", 413);
      case ReplayFieldFault::DAMAGED:
        return refused("リプレイファイルが壊れているか, 途中で切れています.");
    }
    s.replay = std::move(replay.file);
  }
  CheckedSubmission ok;
  ok.submission = std::move(s);
  return ok;
}

}  // namespace nova::ranking
