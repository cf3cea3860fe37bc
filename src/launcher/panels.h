// The launcher window's panels, its buttons and the texts it shows.
#pragma once
#include <string>

namespace nova::launcher {

constexpr const char* WINDOW_CAPTION = "幻灯連星NOVA";
constexpr const char* RANKING_TEXT = "モードを選択してください.";
constexpr const char* QUESTION_TEXT = "リプレイファイルを同時にアップロードしますか?";
constexpr const char* DESIGNER_MESSAGE = "MESSAGE WINDOW(Label26)";

// Every button of the window; the window's own close button counts as QUIT.
enum class LauncherButton {
  Start,
  Manual,
  Ranking,
  Quit,
  CloseBrowser,
  View,
  Regist,
  CloseRanking,
  Yes,
  No,
  CloseQuestion,
  CloseMessage,
};

// What the window shows besides the always-present main panel. Set at start-up (all hidden)
// and changed only by the button handlers and the work they start.
struct PanelState {
  bool browser = false;
  bool ranking = false;
  bool question = false;  // the upload question
  bool message = false;
  std::string message_line = DESIGNER_MESSAGE;
  std::string picture_name;   // the picture being prepared
  std::string upload_choice;  // "YES" or "NO", set by the question panel
};

// The button's caption as the window shows it ("START", "CLOSE", ...).
const char* button_caption(LauncherButton b);
// A test script's name of a button ("start", "close-browser", ...); false when unknown.
bool button_from_name(const std::string& name, LauncherButton& out);
const char* button_name(LauncherButton b);

// The panels each CLOSE hides, each show-button shows; other buttons leave them alone.
void toggle_panels(PanelState& s, LauncherButton b);

}  // namespace nova::launcher
