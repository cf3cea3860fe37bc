// What the button handlers need from the window: the GTK shell implements it, tests fake it.
#pragma once
#include <string>

#include "launcher/panels.h"

namespace nova::launcher {

class LauncherView {
 public:
  virtual ~LauncherView() = default;
  // Show and hide the panels and set the message line as the state says.
  virtual void show(const PanelState& state) = 0;
  // Let pending user-interface events run (repaints during long work).
  virtual void let_events_run() = 0;
  // While work runs, no button may start more work.
  virtual void set_buttons_sensitive(bool sensitive) = 0;
  virtual void navigate(const std::string& uri) = 0;
  // Close the window and end the launcher once the handler returns.
  virtual void end() = 0;
};

}  // namespace nova::launcher
