// The service's pages: the ranking, the answer to a stored entry and the refusal of a post.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ranking/ranking_store.h"

namespace nova::ranking {

// Text made safe for HTML content and attribute values.
std::string html_escape(const std::string& text);

// UTF-8 pages (the form posts CP932; the service answers in UTF-8 and says so).
// The public ranking: verified entries only, each with its replay to download; a link to the
// others' page when there are any.
std::string ranking_page(const std::vector<ListedEntry>& entries, std::int64_t total, std::int64_t unverified);
// The entries kept apart: not proven by a replay.
std::string unverified_page(const std::vector<ListedEntry>& entries, std::int64_t total);
std::string stored_page(const ListedEntry& entry);
std::string refusal_page(const std::string& reason);

}  // namespace nova::ranking
