// The start-up warnings: standard error, and a list for the window and the log file.
#include "core/startup_warnings.h"

#include <cstdio>

namespace nova {

namespace {

// Kept from the program start until the log is written; a handful at most.
std::vector<std::string> kept;

}  // namespace

void startup_warning(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  kept.push_back(message);
}

const std::vector<std::string>& startup_warnings() { return kept; }

void clear_startup_warnings() { kept.clear(); }

}  // namespace nova
