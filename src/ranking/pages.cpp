// The pages in the look of the submission page: green on black, Japanese texts.
#include "ranking/pages.h"

namespace nova::ranking {

namespace {

const char* const RANKING_PATH = "/~lumbra/nova-sa/";

std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang='ja'><head><meta charset='utf-8'><title>" + html_escape(title) +
         "</title>\n<style>\n"
         "body { color: #00ff88; background: #000; font-family: 'MS PGothic', 'IPAexGothic', sans-serif;"
         " text-align: center; }\n"
         "table { margin: 0 auto; border-collapse: collapse; }\n"
         "th, td { padding: 3px 10px; border-bottom: 1px solid #005533; }\n"
         "th { color: #000; background: #00ff88; white-space: nowrap; }\n"
         "td.fixed { white-space: nowrap; }\n"
         "td.score { text-align: right; font-weight: bold; white-space: nowrap; }\n"
         ".verified { color: #ffff66; font-weight: bold; }\n"
         ".unverified, .note { color: #339966; font-size: small; }\n"
         "a { color: #66ffcc; }\n"
         "</style></head>\n<body>\n<p><b><i>幻 灯 連 星 N O V A　　ス コ ア ア タ ッ ク</i></b></p>\n" +
         body + "</body></html>\n";
}

std::string with_commas(std::int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return (v < 0 ? "-" : "") + digits;
}

std::string device_text(const std::string& code) {
  if (code == "pad") return "ゲームパッド";
  if (code == "key") return "キーボード";
  return "―";
}

// The mark of an entry: verified by its replay, or why not.
std::string verification_cell(const ListedEntry& e) {
  if (e.verified) return "<span class='verified'>&#10004; 検証済み</span>";
  std::string why;
  if (!e.has_replay)
    why = "リプレイなし";
  else if (e.note == "log_ran_out")
    why = "操作の記録が4000件を超えたため検証できません";
  else if (e.note == "no_game_over")
    why = "ゲームオーバーまで再生できませんでした";
  else if (e.replay_score)
    why = "リプレイのスコアは " + with_commas(*e.replay_score) + " pts.";
  else
    why = e.note;
  return "<span class='unverified'>未検証</span><br><span class='note'>" + html_escape(why) + "</span>";
}

std::string entry_row(int rank, const ListedEntry& e) {
  return "<tr><td class='fixed'>" + std::to_string(rank) + "</td><td>" + html_escape(e.name) +
         "</td><td class='score'>" + with_commas(e.score) + " pts.</td><td>" + verification_cell(e) +
         "</td><td class='fixed'>" + html_escape(device_text(e.device)) + "</td><td>" + html_escape(e.comment) +
         "</td><td class='fixed'>" + html_escape(e.submitted_at) + "</td></tr>\n";
}

}  // namespace

std::string html_escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ranking_page(const std::vector<ListedEntry>& entries, std::int64_t total) {
  std::string body = "<h2>ランキング</h2>\n<p>登録 " + std::to_string(total) +
                     " 件. &#10004; はリプレイを再生して確かめたスコアです.</p>\n";
  if (entries.empty()) return page("ランキング", body + "<p>まだ登録がありません.</p>\n");
  body +=
      "<table>\n<tr><th>順位</th><th>ハンドルネーム</th><th>スコア</th><th>検証</th><th>入力デバイス</th>"
      "<th>コメント</th><th>登録日時 (UTC)</th></tr>\n";
  // Equal scores share a rank; the next score's rank counts every entry above it.
  int rank = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i == 0 || entries[i].score != entries[i - 1].score) rank = static_cast<int>(i) + 1;
    body += entry_row(rank, entries[i]);
  }
  return page("ランキング", body + "</table>\n");
}

std::string stored_page(const ListedEntry& e) {
  return page("登録しました", "<h2>登録しました</h2>\n<p>" + html_escape(e.name) + " さん, " + with_commas(e.score) +
                                  " pts.</p>\n<p>" + verification_cell(e) + "</p>\n<p><a href='" + RANKING_PATH +
                                  "'>ランキングを見る</a></p>\n");
}

std::string refusal_page(const std::string& reason) {
  return page("登録できません", "<h2>登録できません</h2>\n<p>" + html_escape(reason) +
                                    "</p>\n<p>何も登録していません.</p>\n<p><a href='" + RANKING_PATH +
                                    "'>ランキングを見る</a></p>\n");
}

}  // namespace nova::ranking
