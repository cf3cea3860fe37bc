// The process entry of nova.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/game_folders.h"

int main(int argc, char** argv) {
  nova::Options options;
  std::string message;
  switch (nova::parse_options(argc, argv, options, message)) {
    case nova::PARSE_EXIT_OK:
      return 0;
    case nova::PARSE_ERROR:
      std::fprintf(stderr, "nova: %s\n", message.c_str());
      return 2;
    case nova::PARSE_RUN:
      break;
  }
  if (!options.data_dir.empty() && ::chdir(options.data_dir.c_str()) != 0) {
    // The game still runs, with blank pictures and silence, as with a missing data folder.
    std::fprintf(stderr, "nova: cannot change to data folder '%s': %s\n", options.data_dir.c_str(),
                 std::strerror(errno));
  }
  // Portable or installed: decided before anything looks for a picture or names a file.
  if (const int status = nova::settle_game_folders(options)) return status;
  if (!nova::check_output_paths(options, message)) {
    std::fprintf(stderr, "nova: %s\n", message.c_str());
    return 2;
  }
  return nova::win_main(options);
}
