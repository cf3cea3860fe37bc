// Building add.html: the score and device from the game's files, the replay as hex lines, the
// form in the page's fixed text, written in CP932 and shown in the view.
#include "launcher/submission_page.h"

#include <optional>

#include "common/cp932.h"
#include "launcher/ranking_host.h"
#include "platform/replace_file.h"

namespace nova::launcher {

namespace {

constexpr std::size_t HEX_BLOCK = 50;
const std::string CR = "\r";

// A number as the page shows it: a leading blank, or the minus sign, before the digits. The
// ranking server reads the score fields in this form.
std::string signed_text(std::int32_t v) { return (v < 0 ? "" : " ") + std::to_string(v); }

const char* const HR_ROW = "<tr><td colspan='2'><hr color='#00ff88' size='1'></td></tr>";
const char* const NOTICE_ROW =
    "<tr><td colspan='2'><hr color='#00ff88' size='1'></td></tr><tr><td colspan='2' align='right'><font "
    "size='-1'>リプレイファイルをアップロードする場合には多少時間がかかります.<br>登録ボタンをクリックした後,"
    "しばらくお待ちください.</font></td></tr>";

void refuse(PanelState& state, LauncherView& view, const std::string& line) {
  state.message_line = line;
  state.message = true;
  state.question = false;
  view.show(state);
}

}  // namespace

std::string hex_encode_replay(const std::vector<std::uint8_t>& replay, const std::function<void()>& after_block) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = CR;
  for (std::size_t at = 0; at < replay.size(); at += HEX_BLOCK) {
    for (std::size_t i = at; i < at + HEX_BLOCK; ++i) {
      const std::uint8_t b = i < replay.size() ? replay[i] : 0;
      text += digits[b >> 4];
      text += digits[b & 15];
    }
    text += CR;
    if (after_block) after_block();
  }
  return text;
}

std::string submission_page_text(const PageFields& f) {
  const ScoreNumbers& n = f.numbers;
  std::string p;
  auto line = [&p](const std::string& s) { p += s + CR; };
  line("<html><head><meta http-equiv='content-type' content='text/html; charset=Shift_JIS'></head>");
  line("<body text='#00ff88' bgcolor='#000000'><center>");
  line("<br><b><i>幻 灯 連 星 N O V A　　ス コ ア ア タ ッ ク</i></b>");
  line("<form action='" + submission_url(f.host) + "' method='POST'>");
  line("<table border='0'>");
  line(HR_ROW);
  line("<tr><td><b>スコア</b></td><td align='right'><font size='+2'><b>" + signed_text(f.score) +
       "pts.</b></font></td></tr>");
  line("<tr><td><b>ハンドルネーム</b></td><td><input type='text' size='30' maxlength='30' name='name'></td></tr>");
  line("<tr><td><b>メールアドレス</b></td><td><input type='text' size='30' maxlength='40' name='mail'></td></tr>");
  line("<tr><td><b>コメント</b></td><td><input type='text' size='40' maxlength='50' name='comment'></td></tr>");
  line("<tr><td><b>入力デバイス</b></td><td>" + f.device.text + "</td></tr>");
  line(std::string("<tr><td><b>リプレイ</b></td><td>アップロード") + (f.upload ? "する" : "しない") + "</td></tr>");
  line("<tr><td colspan='2' align='right'><input type='submit' value='　登録する　'></td></tr>");
  line(HR_ROW);
  line(
      "<tr><td colspan='2' align='right'><font size='-1'>ユーザー識別・連絡等に必要ですので<br>メールアドレスは正しく"
      "入力してください.<br>なお,ランキング表示画面では表示されません.</font></td></tr>");
  if (f.upload) p += NOTICE_ROW + CR;  // the notice row carries its own line end
  line("</table>");
  line("<input type='hidden' name='score' value='" + signed_text(n.high_score) + "," + signed_text(n.salt) + "," +
       signed_text(n.check) + "'>");
  line("<input type='hidden' name='device' value='" + f.device.code + "'>");
  line(f.upload ? "<textarea rows='1' cols='10' name='replay' style='visibility:hidden'>" + f.replay_hex + "</textarea>"
                : "");
  line("</form></center></body></html>");
  return p + "\r\n";
}

void build_submission_page(const LauncherPaths& paths, PanelState& state, LauncherView& view) {
  // The host goes into the form's action, so a setting that is not a plain host writes no page.
  const RankingHost host = ranking_host_setting(paths.settings);
  if (!host.valid) {
    refuse(
        state, view,
        "ランキングサーバーの設定 (" + host.source + ") が正しくありません. host または host:port で指定してください.");
    return;
  }
  PageFields f;
  f.host = host.host;
  const std::optional<std::vector<std::uint8_t>> replay = read_replay(paths.replay_file);
  if (replay)
    f.device = replay_device(*replay);
  else
    state.upload_choice = "NO";
  f.upload = state.upload_choice == "YES";
  if (f.upload) {
    state.message_line = PREPARING_UPLOAD_TEXT;
    state.ranking = state.question = false;
    state.message = true;
    view.show(state);
    view.let_events_run();
    f.replay_hex = hex_encode_replay(*replay, [&view] { view.let_events_run(); });
    state.message = false;
    view.show(state);
  }
  // A missing, unreadable or oversized score file submits nothing, like a wrong check value.
  const std::optional<ScoreNumbers> numbers = read_score_numbers(paths.score_file);
  if (numbers) f.numbers = *numbers;
  f.score = numbers ? checked_score(*numbers) : 0;
  if (f.score <= MIN_SUBMIT_SCORE) {
    refuse(state, view, SCORE_REFUSED_TEXT);
    return;
  }
  const std::optional<std::string> page = to_cp932(submission_page_text(f));
  if (!page || !platform::replace_file(paths.page, page->data(), page->size())) {
    refuse(state, view, "add.html を書き込めません. 登録できません.");
    return;
  }
  view.navigate(file_uri(paths.page));
  state.browser = true;
  state.ranking = state.question = false;
  view.show(state);
}

std::string ranking_unreachable_page() {
  return "<html><head><meta charset='utf-8'><title>ランキングサーバーに接続できません</title></head>\n"
         "<body text='#00ff88' bgcolor='#000000'><center>\n"
         "<br><b><i>幻 灯 連 星 N O V A　　ス コ ア ア タ ッ ク</i></b>\n"
         "<table border='0'>\n" +
         std::string(HR_ROW) +
         "\n<tr><td>ランキングサーバーに接続できませんでした.<br>"
         "ネットワークの接続とランキングサーバーの設定を確かめて, しばらくしてからもう一度お試しください."
         "</td></tr>\n" +
         HR_ROW + "\n</table></center></body></html>\n";
}

}  // namespace nova::launcher
