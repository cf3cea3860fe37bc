// The launcher window's button handlers over its panel state.
#pragma once

#include "launcher/launcher_paths.h"
#include "launcher/launcher_view.h"
#include "launcher/panels.h"

namespace nova::launcher {

class Launcher {
 public:
  Launcher(LauncherPaths paths, LauncherView& view);

  // Runs the button's handler to completion. A press that arrives while a handler is still at
  // work (events run during long work) is ignored: false.
  bool press(LauncherButton button);
  bool busy() const { return busy_; }

  const PanelState& state() const { return state_; }
  const LauncherPaths& paths() const { return paths_; }

 private:
  void start();
  void quit();
  void open_page(const std::string& path);
  void answer_question(const char* choice);
  void remove_page();

  LauncherPaths paths_;
  LauncherView& view_;
  PanelState state_;
  bool busy_ = false;
};

}  // namespace nova::launcher
