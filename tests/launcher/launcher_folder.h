// A launcher folder for tests: a temporary folder whose name holds a space, a '#' and Japanese
// characters, with the build's shipped pictures (.gfz only) copied into data/graph.
#pragma once
#include <filesystem>
#include <string>

#include "launcher/launcher_paths.h"
#include "launcher/prepare_images.h"
#include "support/temp_folder.h"

namespace nova::launcher::test {

namespace fs = std::filesystem;

inline fs::path build_graph() { return fs::path(NOVA_DATA_DIR) / "graph"; }

class LauncherFolder {
 public:
  explicit LauncherFolder(const std::string& prefix = "nova-launcher")
      : temp_(prefix), root_(temp_.path() / "nova launcher #1 幻灯連星"), paths_(root_.string()) {
    fs::create_directories(paths_.graph);
    for (const char* name : PREPARED_PICTURES) copy_gfz(name);
  }

  void copy_gfz(const std::string& name) const {
    fs::copy_file(build_graph() / (name + ".gfz"), fs::path(paths_.graph) / (name + ".gfz"),
                  fs::copy_options::overwrite_existing);
  }

  const fs::path& root() const { return root_; }
  const LauncherPaths& paths() const { return paths_; }
  fs::path graph(const std::string& file) const { return fs::path(paths_.graph) / file; }

 private:
  nova::test::TempFolder temp_;
  fs::path root_;
  LauncherPaths paths_;
};

}  // namespace nova::launcher::test
