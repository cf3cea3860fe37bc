// nova-assets: writes the data folder (pictures, sounds, music, manual), the fallback sound
// source, or review contact sheets.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio_assets.h"
#include "contact_sheet.h"
#include "data_folder.h"
#include "icons.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: nova-assets [--prepared] OUTDIR\n"
               "       nova-assets --fallback-source FILE.cpp\n"
               "       nova-assets --contact-sheet DIR [PICTURE...]\n"
               "       nova-assets --icons DIR NAME\n");
  return 2;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "nova-assets: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nova::assets;
  if (argc == 3 && std::strcmp(argv[1], "--fallback-source") == 0)
    return write_fallback_source(argv[2]) ? 0 : fail(std::string("cannot write ") + argv[2]);
  std::string error;
  if (argc >= 3 && std::strcmp(argv[1], "--contact-sheet") == 0)
    return write_contact_sheets(argv[2], std::vector<std::string>(argv + 3, argv + argc), error) ? 0 : fail(error);
  if (argc == 4 && std::strcmp(argv[1], "--icons") == 0) return write_icons(argv[2], argv[3], error) ? 0 : fail(error);
  bool prepared = false;
  int arg = 1;
  if (argc == 3 && std::strcmp(argv[1], "--prepared") == 0) {
    prepared = true;
    arg = 2;
  } else if (argc != 2 || argv[1][0] == '-') {
    return usage();
  }
  return write_data_folder(argv[arg], prepared, error) ? 0 : fail(error);
}
