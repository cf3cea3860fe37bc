// The process entry of nova.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/game_folders.h"
#include "platform/files.h"

namespace {

// The working folder, for messages.
std::string working_folder() {
  char folder[4096];
  return ::getcwd(folder, sizeof folder) ? folder : ".";
}

// Whether the pictures are there: without them every frame would be blank. The title picture
// stands for them all (a damaged one is drawn as it can be, like any damaged picture).
bool pictures_present() {
  struct stat st;
  return ::stat(nova::platform::resolve_game_path("graph\\title.gfx").c_str(), &st) == 0;
}

}  // namespace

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
    std::fprintf(stderr, "nova: cannot change to data folder '%s' (--data): %s\n", options.data_dir.c_str(),
                 std::strerror(errno));
    return 2;
  }
  // Portable or installed: decided before anything looks for a picture or names a file.
  if (const int status = nova::settle_game_folders(options)) return status;
  // Verifying draws nothing, so it needs no pictures.
  if (options.verify.empty() && !pictures_present()) {
    std::fprintf(stderr,
                 "nova: no pictures in %s/graph: start the game in its data folder, or name that folder "
                 "with --data DIR\n",
                 working_folder().c_str());
    return 2;
  }
  if (!nova::check_output_paths(options, message)) {
    std::fprintf(stderr, "nova: %s\n", message.c_str());
    return 2;
  }
  return nova::win_main(options);
}
