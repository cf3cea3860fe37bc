// The body of a posted form (application/x-www-form-urlencoded): its fields in the order sent.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nova::ranking {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Names and values decoded to bytes ("+" is a blank, "%XX" a byte); nullopt when a "%" is not
// followed by two hex digits.
std::optional<FormFields> parse_form_body(const std::string& body);

}  // namespace nova::ranking
