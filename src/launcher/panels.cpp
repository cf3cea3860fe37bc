// Captions, script names and the show/hide rules of the launcher's panels.
#include "launcher/panels.h"

namespace nova::launcher {

namespace {

// Keeps each button's caption and script name in one table and holds the rules for which panel
// flag a button changes. Lookups go through the table both ways, from button to text and from
// script name to button. Names must be unique there, while captions may repeat, as "CLOSE" does.
struct ButtonInfo {
  LauncherButton button;
  const char* caption;
  const char* name;
};

constexpr ButtonInfo BUTTONS[] = {
    {LauncherButton::Start, "START", "start"},
    {LauncherButton::Manual, "MANUAL", "manual"},
    {LauncherButton::Ranking, "RANKING", "ranking"},
    {LauncherButton::Quit, "QUIT", "quit"},
    {LauncherButton::CloseBrowser, "CLOSE", "close-browser"},
    {LauncherButton::View, "VIEW", "view"},
    {LauncherButton::Regist, "REGIST", "regist"},
    {LauncherButton::CloseRanking, "CLOSE", "close-ranking"},
    {LauncherButton::Yes, "YES", "yes"},
    {LauncherButton::No, "NO", "no"},
    {LauncherButton::CloseQuestion, "CLOSE", "close-question"},
    {LauncherButton::CloseMessage, "CLOSE", "close-message"},
};

const ButtonInfo& info(LauncherButton b) {
  for (const ButtonInfo& i : BUTTONS)
    if (i.button == b) return i;
  // A button without a row would be shown and logged as START, so a new enumerator needs its own
  // row.
  return BUTTONS[0];
}

}  // namespace

const char* button_caption(LauncherButton b) { return info(b).caption; }
const char* button_name(LauncherButton b) { return info(b).name; }

// The match is exact and case-sensitive, and out stays untouched when it fails, so callers may
// read it only after true.
bool button_from_name(const std::string& name, LauncherButton& out) {
  for (const ButtonInfo& i : BUTTONS)
    if (name == i.name) {
      out = i.button;
      return true;
    }
  return false;
}

void toggle_panels(PanelState& s, LauncherButton b) {
  switch (b) {
    case LauncherButton::Manual:
    case LauncherButton::View:
      s.browser = true;
      break;
    case LauncherButton::Ranking:
      s.ranking = true;
      break;
    case LauncherButton::Regist:
      s.question = true;
      break;
    case LauncherButton::CloseBrowser:
      s.browser = false;
      break;
    case LauncherButton::CloseRanking:
      s.ranking = false;
      break;
    case LauncherButton::CloseQuestion:
      s.question = false;
      break;
    case LauncherButton::CloseMessage:
      s.message = false;
      break;
    default:
      break;
  }
}

}  // namespace nova::launcher
