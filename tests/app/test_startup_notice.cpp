// The start-up warnings over the shown picture: wrapped into the font's lines, drawn on a copy
// only, and gone when their time is up.
#include "app/startup_notice.h"

#include <gtest/gtest.h>

#include <vector>

namespace nova {
namespace {

TEST(StartupNotice, WarningsAreWrappedIntoUpperCaseLines) {
  struct Case {
    std::vector<std::string> warnings;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, {}},
      {{"nova: keys.cfg line 2: bad"}, {"KEYS.CFG", "LINE 2:", "BAD"}},
      {{"one two three four"}, {"ONE TWO", "THREE FOUR"}},
      {{"abcdefghijklmn"}, {"ABCDEFGHIJ", "KLMN"}},
      {{"a", "b"}, {"A", "B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(notice_lines(c.warnings, 10), c.lines) << c.lines.size();
}

TEST(StartupNotice, DrawnOnACopyForItsSecondsOnly) {
  const std::vector<std::uint16_t> picture(640 * 480, 0x1234);
  const std::int64_t frequency = 1000;
  EXPECT_EQ(with_startup_notice(picture.data(), 320, false, 0), picture.data()) << "no warnings, no copy";

  begin_startup_notice({"nova: keys.cfg line 1: no key"}, 0, frequency);
  const std::uint16_t* shown = with_startup_notice(picture.data(), 320, false, 10);
  ASSERT_NE(shown, picture.data());
  EXPECT_EQ(picture, std::vector<std::uint16_t>(640 * 480, 0x1234)) << "the picture itself is untouched";
  bool text = false;
  for (int i = 0; i < 640 * 24; ++i) text = text || (i % 640 < 320 && shown[i] != 0 && shown[i] != 0x1234);
  EXPECT_TRUE(text) << "the text stands at the top";
  EXPECT_EQ(shown[640 * 479 + 100], 0x1234) << "below it the picture shows";

  // In full screen the text stands over the playfield's column, not over the left border.
  shown = with_startup_notice(picture.data(), 640, true, 10);
  EXPECT_EQ(shown[640 * 8 + 100], 0x1234);
  EXPECT_NE(shown[640 * 8 + 200], 0x1234);

  EXPECT_EQ(with_startup_notice(picture.data(), 320, false, STARTUP_NOTICE_SECONDS * frequency), picture.data());
  EXPECT_EQ(with_startup_notice(picture.data(), 320, false, 10), picture.data()) << "once gone, it stays gone";
}

}  // namespace
}  // namespace nova
