// The two HTML pages of the data folder's manual: how to play, and the score ranking.
#pragma once
#include <string>
#include <vector>

namespace nova::assets {

// The pictures shown on the manual page, PNG files beside it, drawn from the game's own sprites.
struct ManualPicture {
  const char* file;
  const char* caption;  // also the picture's alternative text
  int width, height;
};
const std::vector<ManualPicture>& manual_pictures();
bool write_manual_pictures(const std::string& dir);
// The <figure> of the picture `file` as the manual page shows it.
std::string manual_figure(const char* file);

// A complete HTML5 document in the manual's look around `body` (which holds the page's <main>).
std::string manual_document(const std::string& title, const std::string& body);

std::string manual_page();   // manual/manual.html
std::string ranking_page();  // manual/go30.html

}  // namespace nova::assets
