// The command line and the input scripts.
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"

namespace nova {
namespace {

// Feeds argument lists to parse_options and script text to parse_input_script, then checks the
// result code, the filled structure and the message. This helper turns a list of strings into the
// argc and argv form of a real start, with the program name first. It takes the list by value, so
// the character pointers stay valid for the whole call. Failure cases look in the message for the
// offending option or line.
ParseResult parse(std::vector<std::string> args, Options& o, std::string& message) {
  std::vector<char*> argv{const_cast<char*>("nova")};
  // The pointers lead into the strings of args, which must not be resized or changed until the
  // parser returns.
  for (std::string& a : args) argv.push_back(a.data());
  return parse_options(static_cast<int>(argv.size()), argv.data(), o, message);
}

TEST(Options, ReadsTheTestOptions) {
  Options o;
  std::string message;
  ASSERT_EQ(parse({"--headless", "--play", "--frames", "1000", "--seed", "12345", "--state", "500:s.json", "--state",
                   "7:t.json", "--screenshot", "300:a.png", "--hash"},
                  o, message),
            PARSE_RUN)
      << message;
  EXPECT_TRUE(o.headless && o.play && o.hash && o.seed_set);
  EXPECT_EQ(o.frames, 1000);
  EXPECT_EQ(o.seed, 12345);
  ASSERT_EQ(o.states.size(), 2u);
  EXPECT_EQ(o.states[0], std::make_pair(500L, std::string("s.json")));
  EXPECT_EQ(o.screenshots[0].first, 300);
}

TEST(Options, FaultsNameTheOption) {
  const std::vector<std::vector<std::string>> bad = {{"--bogus"},
                                                     {"--frames"},
                                                     {"--frames", "ten"},
                                                     {"--scale", "0"},
                                                     {"--state", "12"},
                                                     {"--state", "x:f.json"},
                                                     {"--inputs", "/nonexistent/keys.txt"},
                                                     {"--save-replay", "r.dat", "--practice-boss"},
                                                     {"--save-replay", "r.dat", "--practice-immune"},
                                                     {"--no-pixels", "--window"},
                                                     {"--no-pixels", "--headless", "--screenshot", "3:a.png"}};
  for (const auto& args : bad) {
    Options o;
    std::string message;
    EXPECT_EQ(parse(args, o, message), PARSE_ERROR) << args[0];
    EXPECT_NE(message.find(args[0]), std::string::npos) << message;
  }
}

TEST(Options, VerifyPlaysTheReplayAloneAndHeadless) {
  Options o;
  std::string message;
  ASSERT_EQ(parse({"--verify", "r.dat", "--hash-every", "h.txt"}, o, message), PARSE_RUN) << message;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.no_pixels);  // the verdict needs the world, not its pictures
  EXPECT_EQ(o.demo, "r.dat");
  EXPECT_GT(o.frames, 60000);  // room for a whole game, but an end
  Options shortened;
  ASSERT_EQ(parse({"--frames", "500", "--verify", "r.dat"}, shortened, message), PARSE_RUN);
  EXPECT_EQ(shortened.frames, 500);
  // Anything that plays, saves or shows something else is refused by name.
  const std::vector<std::vector<std::string>> others = {
      {"--play"}, {"--demo", "d.dat"}, {"--save-replay", "s.dat"}, {"--practice-immune"}, {"--window"}};
  for (const auto& other : others) {
    std::vector<std::string> args = other;
    args.insert(args.end(), {"--verify", "r.dat"});
    Options bad;
    EXPECT_EQ(parse(args, bad, message), PARSE_ERROR) << other[0];
    EXPECT_NE(message.find(other[0]), std::string::npos) << message;
  }
}

TEST(InputScript, LinesHoldKeysFromTheirFrameOn) {
  std::vector<platform::KeyScriptLine> script;
  std::string message;
  ASSERT_TRUE(parse_input_script("# comment\n1 c\n\n20 c,left\r\n40 -\n", script, message));
  // The comment and the blank line produce no entries. The carriage return after "left" must not
  // become part of the key name, and "-" stands for no keys held.
  ASSERT_EQ(script.size(), 3u);
  EXPECT_EQ(script[1].frame, 20);
  EXPECT_TRUE(script[1].held[static_cast<int>(platform::Key::C)]);
  EXPECT_TRUE(script[1].held[static_cast<int>(platform::Key::Left)]);
  for (bool held : script[2].held) EXPECT_FALSE(held);
}

TEST(InputScript, MalformedLinesAreNamed) {
  // In order: no key list, a frame that is not a number, an extra word, an unknown key, frame 0,
  // and a doubled comma. Line numbers in messages count from 1.
  for (const char* text : {"5\n", "x c\n", "5 c jump\n", "5 fire\n", "0 c\n", "5 c,,x\n"}) {
    std::vector<platform::KeyScriptLine> script;
    std::string message;
    EXPECT_FALSE(parse_input_script(text, script, message)) << text;
    EXPECT_NE(message.find("line 1"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace nova
