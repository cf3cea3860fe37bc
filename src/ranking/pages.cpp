// The pages in the look of the submission page: green on black, Japanese texts.
#include "ranking/pages.h"

namespace nova::ranking {

namespace {

const char* const RANKING_PATH = "/~lumbra/nova-sa/";
const char* const UNVERIFIED_LINK = "/~lumbra/nova-sa/unverified";
const char* const REPLAY_LINK = "/~lumbra/nova-sa/replay/";

std::string page(const std::string& title, const std::string& body) {
  // The launcher shows the pages in a view 600 pixels wide: the table takes the width it is
  // given, long names and comments wrap anywhere, and narrow views leave out the date.
  return "<!DOCTYPE html>\n<html lang='ja'><head><meta charset='utf-8'>"
         "<meta name='viewport' content='width=device-width, initial-scale=1'><title>" +
         html_escape(title) +
         "</title>\n<style>\n"
         "body { color: #00ff88; background: #000; font-family: 'MS PGothic', 'IPAexGothic', sans-serif;"
         " text-align: center; margin: 4px; }\n"
         "table { margin: 0 auto; border-collapse: collapse; max-width: 100%; }\n"
         "th, td { padding: 3px 6px; border-bottom: 1px solid #005533; overflow-wrap: anywhere; }\n"
         "th { color: #000; background: #00ff88; white-space: nowrap; }\n"
         "td.fixed { white-space: nowrap; }\n"
         "@media (max-width: 720px) { body { font-size: 13px; } th, td { padding: 2px 3px; }"
         " .wide { display: none; } }\n"
         "td.score { text-align: right; font-weight: bold; white-space: nowrap; }\n"
         ".verified { color: #ffff66; font-weight: bold; }\n"
         ".unverified, .note { color: #339966; font-size: small; }\n"
         "a { color: #66ffcc; }\n"
         "</style></head>\n<body>\n<p><b><i>幻 灯 連 星 N O V A　　ス コ ア ア タ ッ ク</i></b></p>\n" +
         body + "</body></html>\n";
}

std::string with_commas(std::int64_t v) {
  // The sign is kept out of the digits, or -123456 would become "-,123,456". Scores are 32-bit
  // values widened to 64, so negating the lowest one cannot overflow.
  std::string digits = std::to_string(v < 0 ? -v : v);
  // Inserting from the right leaves the positions still to come unchanged: "1234567" gets a comma
  // at 4, then at 1, giving "1,234,567". The test i > 0 keeps a comma from leading "123".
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
  std::string check = verification_cell(e);
  if (e.verified && e.has_replay)
    check += "<br><a href='" + std::string(REPLAY_LINK) + std::to_string(e.id) + "'>リプレイ</a>";
  return "<tr><td class='fixed'>" + std::to_string(rank) + "</td><td>" + html_escape(e.name) +
         "</td><td class='score'>" + with_commas(e.score) + " pts.</td><td>" + check + "</td><td class='fixed'>" +
         html_escape(device_text(e.device)) + "</td><td>" + html_escape(e.comment) + "</td><td class='fixed wide'>" +
         html_escape(e.submitted_at) + "</td></tr>\n";
}

std::string entry_table(const std::vector<ListedEntry>& entries) {
  std::string body =
      "<table>\n<tr><th>順位</th><th>ハンドルネーム</th><th>スコア</th><th>検証</th><th>入力<br>デバイス</th>"
      "<th>コメント</th><th class='wide'>登録日時 (UTC)</th></tr>\n";
  // Equal scores share a rank; the next score's rank counts every entry above it.
  int rank = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i == 0 || entries[i].score != entries[i - 1].score) rank = static_cast<int>(i) + 1;
    body += entry_row(rank, entries[i]);
  }
  return body + "</table>\n";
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

std::string ranking_page(const std::vector<ListedEntry>& entries, std::int64_t total, std::int64_t unverified) {
  std::string body = "<h2>ランキング</h2>\n<p>登録 " + std::to_string(total) +
                     " 件. どのスコアもリプレイを再生して確かめたものです.</p>\n";
  if (unverified > 0)
    body += "<p><a href='" + std::string(UNVERIFIED_LINK) + "'>確かめられなかった登録 (" + std::to_string(unverified) +
            " 件)</a></p>\n";
  if (entries.empty()) return page("ランキング", body + "<p>まだ登録がありません.</p>\n");
  return page("ランキング", body + entry_table(entries));
}

std::string unverified_page(const std::vector<ListedEntry>& entries, std::int64_t total) {
  std::string body = "<h2>確かめられなかった登録</h2>\n<p>" + std::to_string(total) +
                     " 件. リプレイがないか, リプレイのスコアが合わなかった登録です. ランキングには入りません.</p>\n"
                     "<p><a href='" +
                     RANKING_PATH + "'>ランキングを見る</a></p>\n";
  if (entries.empty()) return page("確かめられなかった登録", body);
  return page("確かめられなかった登録", body + entry_table(entries));
}

std::string stored_page(const ListedEntry& e) {
  return page("登録しました", "<h2>登録しました</h2>\n<p>" + html_escape(e.name) + " さん, " + with_commas(e.score) +
                                  " pts.</p>\n<p>" + verification_cell(e) + "</p>\n<p><a href='" + RANKING_PATH +
                                  "'>ランキングを見る</a></p>\n");
}

// The text says that nothing was stored, so this page fits only answers where no entry was added.
std::string refusal_page(const std::string& reason) {
  return page("登録できません", "<h2>登録できません</h2>\n<p>" + html_escape(reason) +
                                    "</p>\n<p>何も登録していません.</p>\n<p><a href='" + RANKING_PATH +
                                    "'>ランキングを見る</a></p>\n");
}

}  // namespace nova::ranking
