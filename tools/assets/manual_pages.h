// The two HTML pages of the data folder's manual: how to play, and the score ranking.
#pragma once
#include <string>

namespace nova::assets {

// A complete HTML5 document in the manual's look around `body` (which holds the page's <main>).
std::string manual_document(const std::string& title, const std::string& body);

std::string manual_page();   // manual/manual.html
std::string ranking_page();  // manual/go30.html

}  // namespace nova::assets
