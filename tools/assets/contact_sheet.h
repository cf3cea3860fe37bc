// Contact sheets: one PNG per picture with every cell outlined and named, for review.
#pragma once
#include <string>
#include <vector>

namespace nova::assets {

// Only the named pictures when names is not empty.
bool write_contact_sheets(const std::string& dir, const std::vector<std::string>& names, std::string& error);

}  // namespace nova::assets
