// A launcher view without a display: it records what the handlers asked the window to do.
#pragma once
#include <string>
#include <vector>

#include "launcher/launcher_view.h"

namespace nova::launcher::test {

struct FakeView : LauncherView {
  std::vector<PanelState> shown;  // every state shown, in order
  std::vector<std::string> uris;
  std::vector<bool> sensitivity;
  int events_run = 0;
  bool ended = false;

  void show(const PanelState& s) override { shown.push_back(s); }
  void let_events_run() override { ++events_run; }
  void set_buttons_sensitive(bool on) override { sensitivity.push_back(on); }
  void navigate(const std::string& uri) override { uris.push_back(uri); }
  void end() override { ended = true; }

  // The distinct message lines shown while the message panel was up, in order.
  std::vector<std::string> message_lines() const {
    std::vector<std::string> lines;
    for (const PanelState& s : shown)
      if (s.message && (lines.empty() || lines.back() != s.message_line)) lines.push_back(s.message_line);
    return lines;
  }
};

}  // namespace nova::launcher::test
