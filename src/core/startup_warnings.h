// Warnings of the start-up (a bad keys.cfg line, a score file that cannot be read): each goes to
// standard error at once and is kept, so a player without a terminal can be shown them too.
#pragma once
#include <string>
#include <vector>

namespace nova {

// Prints message (one line, without its newline) on standard error and keeps it.
void startup_warning(const std::string& message);
// The warnings kept since the start (or the last clear), oldest first.
const std::vector<std::string>& startup_warnings();
void clear_startup_warnings();

}  // namespace nova
