// The panels' show and hide rules, the handlers that only move panels, and the launcher's paths.
#include <gtest/gtest.h>

#include "fake_view.h"
#include "launcher/launcher.h"

namespace nova::launcher {
namespace {

using B = LauncherButton;

// Checks how presses change the launcher's panels, with a fake view in place of a window. This
// type gathers the four visibility flags of a PanelState, so that a case can state its outcome in
// one value and compare it at once. The table plays each list of presses on a new Launcher; the
// other tests cover the addresses of the manual pages and the names that scripts use for buttons.
struct Panels {
  bool browser, ranking, question, message;
  bool operator==(const Panels&) const = default;
};

// GoogleTest prints both sides of a failed comparison with this operator.
std::ostream& operator<<(std::ostream& o, const Panels& p) {
  return o << "browser=" << p.browser << " ranking=" << p.ranking << " question=" << p.question
           << " message=" << p.message;
}

TEST(LauncherPanels, ButtonsShowAndHideTheirPanels) {
  struct Case {
    const char* name;
    std::vector<B> presses;
    Panels expected;
  };
  const Case cases[] = {
      {"all hidden at start", {}, {false, false, false, false}},
      {"ranking", {B::Ranking}, {false, true, false, false}},
      {"regist keeps ranking", {B::Ranking, B::Regist}, {false, true, true, false}},
      {"manual over the open question", {B::Ranking, B::Regist, B::Manual}, {true, true, true, false}},
      // CLOSE on the browser leaves the ranking and question panels as they were.
      {"close browser keeps the others", {B::Ranking, B::Regist, B::View, B::CloseBrowser}, {false, true, true, false}},
      {"close ranking keeps the question", {B::Ranking, B::Regist, B::CloseRanking}, {false, false, true, false}},
      {"close question", {B::Ranking, B::Regist, B::CloseQuestion}, {false, true, false, false}},
      {"close on a hidden panel", {B::CloseMessage, B::CloseBrowser}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    test::FakeView view;
    Launcher l(LauncherPaths("/nowhere"), view);
    for (B b : c.presses) EXPECT_TRUE(l.press(b));
    const PanelState& s = l.state();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Panels{s.browser, s.ranking, s.question, s.message}), c.expected) << c.name;
    EXPECT_FALSE(view.ended) << c.name;
  }
}

TEST(LauncherPanels, ManualAndViewLoadTheirPagesByFileUri) {
  test::FakeView view;
  // The path holds characters that a URI must escape: a bare # would start a fragment and a bare %
  // an escape. The Japanese characters are escaped as their UTF-8 bytes.
  Launcher l(LauncherPaths("/games/nova #2 幻灯/x%y"), view);
  l.press(B::Manual);
  l.press(B::View);
  ASSERT_EQ(view.uris.size(), 2u);
  EXPECT_EQ(view.uris[0], "file:///games/nova%20%232%20%E5%B9%BB%E7%81%AF/x%25y/data/manual/manual.html");
  EXPECT_EQ(view.uris[1], "file:///games/nova%20%232%20%E5%B9%BB%E7%81%AF/x%25y/data/manual/go30.html");
  EXPECT_TRUE(view.shown.back().browser);
}

TEST(LauncherPanels, ScriptNamesOfEveryButtonRoundTrip) {
  // Relies on the buttons being numbered from 0 without gaps and on CloseMessage being the last.
  for (int i = 0; i <= static_cast<int>(B::CloseMessage); ++i) {
    const B b = static_cast<B>(i);
    B back;
    ASSERT_TRUE(button_from_name(button_name(b), back)) << button_name(b);
    EXPECT_EQ(back, b);
  }
  B ignored;
  EXPECT_FALSE(button_from_name("START", ignored));
}

}  // namespace
}  // namespace nova::launcher
