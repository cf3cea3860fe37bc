// The two manual pages: well-formed HTML5 that names every key the player needs and shows the
// game's pictures from PNG files beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "audio_assets.h"

namespace nova::assets {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test runs going on at the same time apart, and remove_all
// clears what an earlier process with the same id left behind. Only the path is returned: the
// folder does not exist yet, so the writer under test has to create it.
fs::path fresh_dir(const std::string& tag) {
  const fs::path p = fs::temp_directory_path() / ("nova_manual_" + tag + "_" + std::to_string(getpid()));
  fs::remove_all(p);
  return p;
}

// Binary mode keeps every byte as it is, which the PNG checks rely on. A file that cannot be
// opened comes back as an empty string, so a missing page shows up in the callers' checks.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Scan {
  std::vector<std::string> problems;
  std::set<std::string> ids;
  std::vector<std::string> hrefs;
};

// The space before the name keeps a search for id from matching the end of data-id. For the tag <a
// href="#x"> the key is found at 2 and is 7 long, so the value runs from 9 to the quote at 11,
// giving #x. A missing attribute and an empty one both return an empty string.
std::string attribute(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size();
  return tag.substr(from, tag.find('"', from) - from);
}

// Walks the tags: every element that must be closed is closed in order, style contents skipped.
Scan scan_html(const std::string& html) {
  // These elements have no end tag. If one were put on the open stack, the next closing tag would
  // be reported as a mismatch.
  static const std::set<std::string> VOID = {"meta", "br", "hr", "img", "input", "link", "wbr"};
  Scan out;
  std::vector<std::string> open;
  std::size_t pos = 0;
  while ((pos = html.find('<', pos)) != std::string::npos) {
    if (html.compare(pos, 4, "<!--") == 0) {
      // The position is left on the comment's end mark, which holds no '<', so the next search
      // moves on by itself. With no end mark the position is npos and the loop stops.
      pos = html.find("-->", pos);
      if (pos == std::string::npos) out.problems.push_back("unclosed comment");
      continue;
    }
    const std::size_t close = html.find('>', pos);
    if (close == std::string::npos) {
      out.problems.push_back("unclosed tag");
      break;
    }
    const std::string tag = html.substr(pos, close - pos + 1);
    // Moving on before the checks below lets each of their continue statements resume behind this
    // tag.
    pos = close + 1;
    if (tag.rfind("<!", 0) == 0) continue;
    const bool closing = tag[1] == '/';
    std::size_t n = closing ? 2 : 1;
    std::string name;
    while (n < tag.size() && std::isalnum(static_cast<unsigned char>(tag[n])))
      name += static_cast<char>(std::tolower(tag[n++]));
    if (closing) {
      // A wrong closing tag leaves the stack as it was, so one mistake can be reported twice:
      // <b><i></b></i> gives "</b> closes <i>" here and "<b> never closed" at the end.
      if (open.empty() || open.back() != name) {
        out.problems.push_back("</" + name + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">"));
        continue;
      }
      open.pop_back();
      continue;
    }
    if (const std::string id = attribute(tag, "id"); !id.empty()) {
      if (!out.ids.insert(id).second) out.problems.push_back("id used twice: " + id);
    }
    if (const std::string href = attribute(tag, "href"); !href.empty()) out.hrefs.push_back(href);
    // This comes after the id and href reads so that attributes of elements without an end tag are
    // still collected.
    if (VOID.count(name) != 0) continue;
    open.push_back(name);
    if (name == "style") {
      // The position stays on the closing tag instead of behind it, so the next round reads it and
      // takes style off the stack.
      pos = html.find("</style>", pos);
      if (pos == std::string::npos) out.problems.push_back("unclosed style");
    }
  }
  for (const std::string& name : open) out.problems.push_back("<" + name + "> never closed");
  return out;
}

class ManualPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite writes the pages once and its tests only read them. The path is allocated here and
    // deleted in TearDownTestSuite, after the folder is gone.
    dir_ = new fs::path(fresh_dir("pages"));
    written_ = write_manual(dir_->string());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static std::string page(const char* name) { return slurp(*dir_ / "manual" / name); }
  static fs::path* dir_;
  static bool written_;
};
fs::path* ManualPages::dir_ = nullptr;
bool ManualPages::written_ = false;

TEST_F(ManualPages, BothAreWellFormedSelfContainedHtml5) {
  ASSERT_TRUE(written_);
  for (const char* name : {"manual.html", "go30.html"}) {
    SCOPED_TRACE(name);
    const std::string html = page(name);
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>"), std::string::npos);
    for (const char* tag : {"<head>", "</head>", "<body>", "</body>", "<main>", "</main>", "</html>"})
      EXPECT_NE(html.find(tag), std::string::npos) << tag;

    const Scan scan = scan_html(html);
    for (const std::string& p : scan.problems) ADD_FAILURE() << p;
    for (const std::string& href : scan.hrefs) {
      if (href[0] == '#')
        EXPECT_TRUE(scan.ids.count(href.substr(1))) << "no target for " << href;
      else
        EXPECT_TRUE(href == "manual.html" || href == "go30.html") << "leads out of the manual: " << href;
    }
    // Nothing to fetch but the PNG pictures written beside the pages: no network, no scripts.
    for (const char* outside : {"http:", "https:", "url(", "<script", "@import"})
      EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    for (std::size_t at = html.find(" src=\""); at != std::string::npos; at = html.find(" src=\"", at + 1)) {
      const std::string file = html.substr(at + 6, html.find('"', at + 6) - at - 6);
      EXPECT_EQ(file.find('/'), std::string::npos) << file;
      EXPECT_EQ(slurp(*dir_ / "manual" / file).substr(0, 8), "\x89PNG\r\n\x1a\n")
          << file << " is not a PNG beside the page";
    }
  }
}

TEST_F(ManualPages, ManualNamesEveryKeyAndButton) {
  ASSERT_TRUE(written_);
  const std::string html = page("manual.html");
  const char* keys[] = {"Esc", "F1", "F2", "F5",     "F6",     "F11",    "F12",   "C",
                        "X",   "S",  "Z",  "&larr;", "&rarr;", "&uarr;", "&darr;"};
  for (const char* key : keys) EXPECT_NE(html.find("<kbd>" + std::string(key) + "</kbd>"), std::string::npos) << key;
  for (const char* text : {"button 0", "button 1", "button 6", "button 7", "START", "MANUAL", "RANKING", "QUIT",
                           "rd2.dat", "nrd.dat", "href=\"go30.html\""})
    EXPECT_NE(html.find(text), std::string::npos) << text;
  // The game controller's buttons, each on the row of its control.
  struct Row {
    const char* control;
    const char* pad;
  };
  for (const Row& r :
       {Row{"<td>Fire</td>", "<kbd>A</kbd>"}, Row{"throw the", "<kbd>X</kbd></td><td>button 7"},
        Row{"straight down</td>", "<kbd>B</kbd>"}, Row{"<td>Bomb</td>", "right shoulder or <kbd>Y</kbd>"}}) {
    const std::size_t row = html.find(r.control);
    ASSERT_NE(row, std::string::npos) << r.control;
    EXPECT_LT(html.find(r.pad, row), html.find("</tr>", row)) << r.control << ": " << r.pad;
  }
}

TEST_F(ManualPages, ManualTellsTheKeyFileAndThePracticeStarts) {
  ASSERT_TRUE(written_);
  const std::string html = page("manual.html");
  for (const char* text :
       {"keys.cfg", "fire = J", "hand_down = L", "bomb = Space", "--practice-immune", "--practice-boss", "PRACTICE",
        "href=\"#keys\"", "href=\"#practice\"", "href=\"#playfield\""})
    EXPECT_NE(html.find(text), std::string::npos) << text;
}

TEST_F(ManualPages, ManualShowsTheGamesPictures) {
  ASSERT_TRUE(written_);
  const std::string html = page("manual.html");
  for (const char* file :
       {"ship.png", "hand.png", "enemies.png", "items.png", "panel.png", "boss.png", "playfield.png", "rare.png"}) {
    SCOPED_TRACE(file);
    EXPECT_NE(html.find("<img src=\"" + std::string(file) + "\""), std::string::npos);
    const std::string png = slurp(*dir_ / "manual" / file);
    ASSERT_GE(png.size(), 24u);
    // The size the page gives the picture is the picture's own (IHDR width and height).
    auto be32 = [&](std::size_t i) {
      return (static_cast<unsigned char>(png[i]) << 24) | (static_cast<unsigned char>(png[i + 1]) << 16) |
             (static_cast<unsigned char>(png[i + 2]) << 8) | static_cast<unsigned char>(png[i + 3]);
    };
    const std::string size = "width=\"" + std::to_string(be32(16)) + "\" height=\"" + std::to_string(be32(20)) + "\"";
    EXPECT_NE(html.find("<img src=\"" + std::string(file) + "\" " + size), std::string::npos) << size;
  }
}

TEST_F(ManualPages, TheFirstScreenOfTheLaunchersViewReachesTheSections) {
  // The launcher shows the manual in about 600 x 300 pixels: the masthead is one short line, the
  // list of sections follows it at once, and a link fixed in the corner leads back to it.
  ASSERT_TRUE(written_);
  const std::string html = page("manual.html");
  const std::size_t header = html.find("<header"), nav = html.find("<nav>"), first = html.find("<section");
  ASSERT_LT(header, nav);
  EXPECT_LT(nav, first);
  int lines = 0;  // paragraphs under the title
  for (std::size_t p = html.find("<p", header); p < nav; p = html.find("<p", p + 1)) ++lines;
  EXPECT_LE(lines, 1);
  EXPECT_NE(html.find("<a class=\"to-contents\" href=\"#top\">"), std::string::npos);
  for (const char* rule : {"position: fixed", "font: bold 30px"}) EXPECT_NE(html.find(rule), std::string::npos) << rule;
}

TEST_F(ManualPages, RankingPageExplainsTheLaunchersSteps) {
  ASSERT_TRUE(written_);
  const std::string html = page("go30.html");
  for (const char* text : {"RANKING", "REGIST", "VIEW", "YES", "NO", "150000", "href=\"manual.html\""})
    EXPECT_NE(html.find(text), std::string::npos) << text;
}

TEST(ManualWriter, TwoRunsGiveIdenticalBytesAndABlockedFolderFails) {
  const fs::path a = fresh_dir("det_a"), b = fresh_dir("det_b");
  ASSERT_TRUE(write_manual(a.string()));
  ASSERT_TRUE(write_manual(b.string()));
  for (const char* name : {"manual.html", "go30.html", "ship.png", "boss.png", "panel.png"})
    EXPECT_EQ(slurp(a / "manual" / name), slurp(b / "manual" / name)) << name;
  fs::remove_all(a);
  fs::remove_all(b);

  const fs::path blocker = fresh_dir("blocked");
  // The temporary stream closes at the end of the statement, so a plain file already occupies the
  // path when the writer tries to make a folder there.
  std::ofstream(blocker) << "a file where the folder should go";
  EXPECT_FALSE(write_manual(blocker.string()));
  fs::remove_all(blocker);
}

}  // namespace
}  // namespace nova::assets
