// The manual's shared look (a night sky behind brushed-metal panels) and the writer of its pages.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "audio_assets.h"
#include "manual_pages.h"

namespace nova::assets {

namespace {

// Pure CSS: the pages must read the same in the launcher's view and in any plain browser; the only
// files they load are the PNG pictures beside them. The stars are tiled layers of single dots at
// unrelated periods.
constexpr const char* STYLE = R"css(
:root { color-scheme: dark; }
html { background: #03050c; }
body {
  margin: 0;
  color: #cdd6e4;
  font: 15px/1.6 "DejaVu Sans", Verdana, Arial, sans-serif;
  background-color: #03050c;
  background-image:
    radial-gradient(1.2px 1.2px at 23px 41px, #ffffff 60%, transparent 100%),
    radial-gradient(1px 1px at 97px 13px, #cfe0ff 60%, transparent 100%),
    radial-gradient(1.5px 1.5px at 151px 121px, #fff6dc 60%, transparent 100%),
    radial-gradient(1px 1px at 61px 173px, #9fb8ff 60%, transparent 100%),
    radial-gradient(1px 1px at 211px 67px, #ffffff 60%, transparent 100%),
    radial-gradient(1px 1px at 311px 283px, #dfe8ff 60%, transparent 100%),
    radial-gradient(1.3px 1.3px at 37px 331px, #ffffff 60%, transparent 100%),
    radial-gradient(1px 1px at 389px 149px, #b8caff 60%, transparent 100%),
    radial-gradient(ellipse at 50% 120%, #1c2f5c 0%, #0b1430 40%, #03050c 75%);
  background-size: 233px 199px, 173px 211px, 307px 263px, 191px 229px, 257px 181px, 347px 293px, 139px 359px,
    419px 317px, 100% 100%;
  background-attachment: fixed;
}
main { max-width: 860px; margin: 0 auto; padding: 6px 14px 40px; }
/* The launcher's view is about 600 x 300: the masthead takes one short line, the list of
   sections follows it at once, and a small link in the corner leads back to it from anywhere. */
header { display: flex; align-items: baseline; justify-content: center; gap: 14px; padding: 4px 0 2px; }
.kicker { color: #7f93b3; letter-spacing: 0.3em; text-transform: uppercase; font-size: 11px; margin-right: 8px; }
h1 {
  margin: 0;
  font: bold 30px/1.1 "DejaVu Sans", Verdana, Arial, sans-serif;
  letter-spacing: 0.2em;
  color: #dfe7f3;
  text-shadow: 0 0 18px rgba(110, 160, 255, 0.55);
}
@supports ((-webkit-background-clip: text) or (background-clip: text)) {
  h1 {
    color: transparent;
    background: linear-gradient(180deg, #ffffff 0%, #b9c6da 45%, #5b6a84 52%, #9fb0c9 70%, #eef3fa 100%);
    -webkit-background-clip: text;
    background-clip: text;
  }
}
.subtitle { margin: 0; color: #9fb2cf; letter-spacing: 0.08em; font-size: 13px; }
nav {
  margin: 4px 0 4px;
  text-align: center;
  font-size: 12px;
  line-height: 1.9;
  letter-spacing: 0.03em;
}
.to-contents {
  position: fixed;
  right: 10px;
  bottom: 8px;
  z-index: 1;
  padding: 1px 9px;
  border: 1px solid #4a5f86;
  border-radius: 10px;
  background: rgba(3, 5, 12, 0.9);
  font-size: 12px;
}
nav a { display: inline-block; margin: 0 1px; padding: 0 7px; border: 1px solid #34445f; border-radius: 10px; }
pre {
  margin: 6px 0;
  padding: 6px 10px;
  border: 1px solid #34445f;
  border-radius: 4px;
  background: #0a1020;
  color: #cfe0ff;
  font: 13px/1.4 "DejaVu Sans Mono", "Courier New", monospace;
}
a { color: #8fc1ff; text-decoration: none; }
a:hover { color: #ffffff; text-decoration: underline; }
section {
  margin: 12px 0;
  padding: 10px 18px 12px;
  border: 1px solid #53627c;
  border-top-color: #a9b7cc;
  border-bottom-color: #2a3447;
  border-radius: 6px;
  background-color: #141b2b;
  background-image:
    radial-gradient(circle at 9px 9px, #a7b5ca 1.6px, #3a4558 2.4px, transparent 3px),
    radial-gradient(circle at calc(100% - 9px) 9px, #a7b5ca 1.6px, #3a4558 2.4px, transparent 3px),
    radial-gradient(circle at 9px calc(100% - 9px), #a7b5ca 1.6px, #3a4558 2.4px, transparent 3px),
    radial-gradient(circle at calc(100% - 9px) calc(100% - 9px), #a7b5ca 1.6px, #3a4558 2.4px, transparent 3px),
    repeating-linear-gradient(90deg, rgba(255, 255, 255, 0.018) 0 2px, rgba(0, 0, 0, 0.03) 2px 4px),
    linear-gradient(180deg, rgba(58, 72, 98, 0.95), rgba(18, 24, 38, 0.95));
  box-shadow: inset 0 1px 0 rgba(255, 255, 255, 0.14), 0 6px 22px rgba(0, 0, 0, 0.65);
}
h2 {
  margin: 2px 0 10px;
  padding-bottom: 4px;
  border-bottom: 1px solid #3d4b64;
  color: #e9f0fa;
  font-size: 15px;
  letter-spacing: 0.16em;
  text-transform: uppercase;
  text-shadow: 0 0 8px rgba(120, 170, 255, 0.45);
}
h3 { margin: 14px 0 4px; color: #b8d2f5; font-size: 14px; letter-spacing: 0.06em; }
p, ul, ol { margin: 6px 0; }
li { margin: 2px 0; }
strong { color: #f1f5fb; }
.hand { color: #ff6a55; text-shadow: 0 0 7px rgba(255, 70, 40, 0.6); }
.note { color: #93a4bf; font-size: 13px; }
table { width: 100%; margin: 8px 0; border-collapse: collapse; }
th, td { padding: 5px 8px; border-bottom: 1px solid #2b3850; text-align: left; vertical-align: top; }
th { color: #9fc4ff; font-weight: normal; letter-spacing: 0.05em; white-space: nowrap; }
thead th { border-bottom: 1px solid #5a6b88; color: #d5e2f5; }
kbd {
  display: inline-block;
  min-width: 1.5em;
  margin: 1px 1px;
  padding: 0 6px;
  border: 1px solid #7f8ea6;
  border-bottom-width: 3px;
  border-radius: 4px;
  background: linear-gradient(180deg, #eef2f7, #aab6c7);
  color: #101827;
  font: bold 13px/1.5 "DejaVu Sans Mono", "Courier New", monospace;
  text-align: center;
}
.panel-text { color: #00ff88; }
figure { margin: 10px 0 6px; text-align: center; }
figure img {
  max-width: 100%;
  height: auto;
  border: 1px solid #34445f;
  border-radius: 4px;
  image-rendering: pixelated;
  box-shadow: 0 4px 14px rgba(0, 0, 0, 0.6);
}
figcaption { margin-top: 2px; color: #93a4bf; font-size: 13px; }
footer { margin-top: 26px; text-align: center; color: #6f7f99; font-size: 12px; letter-spacing: 0.08em; }
)css";

// Replaces the file with exactly these bytes: binary mode keeps the platform from turning each
// newline into a pair of characters. Nothing is thrown; the stream's state carries a failure at
// opening, writing or closing to the result.
bool write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing before the test matters, because buffered text may reach the disk only here. A full
  // disk could otherwise show up in the destructor, after the result has been returned.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

// Looks the picture up in manual_pictures(), so the size and caption on the page come from the
// same table that names the files to write. For "ship.png" the tag gets width 300 and height 120.
std::string manual_figure(const char* file) {
  for (const ManualPicture& p : manual_pictures()) {
    // The std::string makes this a comparison of characters; two plain char pointers would be
    // compared by address.
    if (std::string(p.file) != file) continue;
    // The caption goes in unescaped, once inside a quoted attribute and once as text, so table
    // captions must hold no double quotes, ampersands or angle brackets. The width and height let
    // a browser reserve the space before the picture loads, and the style sheet's "height: auto"
    // keeps the proportions when a narrow window shrinks it.
    return "<figure><img src=\"" + std::string(p.file) + "\" width=\"" + std::to_string(p.width) + "\" height=\"" +
           std::to_string(p.height) + "\" alt=\"" + p.caption + "\"><figcaption>" + p.caption +
           "</figcaption></figure>\n";
  }
  // An unknown name gives an empty string, so with_figure() then leaves its section unchanged and
  // the page simply lacks the picture. No error is raised, so a misspelt name shows only on the
  // finished page.
  return {};
}

// Wraps a page in the shared head and style. Title and body are inserted as they are: the title
// must be plain text without markup characters, and the body finished HTML whose own tags are
// balanced.
std::string manual_document(const std::string& title, const std::string& body) {
  // The style is copied into each document instead of being linked, so a page keeps its look
  // without a separate CSS file. The charset declaration stands ahead of the title, so that a
  // browser knows the encoding before it meets text that depends on it.
  return "<!DOCTYPE html>\n"
         "<html lang=\"en\">\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         title +
         "</title>\n"
         "<style>" +
         STYLE +
         "</style>\n"
         "</head>\n"
         "<body>\n" +
         body +
         "</body>\n"
         "</html>\n";
}

// Writes both pages and their pictures into OUTDIR/manual. True means that every one of them was
// written; after a false result some files may still be there, since nothing is removed.
bool write_manual(const std::string& outdir) {
  const std::filesystem::path dir = std::filesystem::path(outdir) / "manual";
  std::error_code ec;
  // The error_code form reports failure without throwing. Its return value is no use as a test
  // here: it is false when the folder already exists, which is fine on a repeated run, so only ec
  // decides.
  std::filesystem::create_directories(dir, ec);
  if (ec) return false;
  // Each result is kept in its own variable so that all three steps run. Joining the calls
  // directly with && would skip the later ones after the first failure.
  const bool manual = write_text(dir / "manual.html", manual_page());
  const bool ranking = write_text(dir / "go30.html", ranking_page());
  // The pictures must land in the same folder as the pages, because the img tags name them without
  // any path.
  const bool pictures = write_manual_pictures(dir.string());
  return manual && ranking && pictures;
}

}  // namespace nova::assets
