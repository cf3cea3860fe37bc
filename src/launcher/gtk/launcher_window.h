// The launcher's GTK window: background, buttons, the five panels and the embedded web view.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "launcher/launcher_view.h"

// GTK's and WebKit's own struct tags, declared as their headers do so this header needs neither.
typedef struct _GtkWidget GtkWidget;          // NOLINT(bugprone-reserved-identifier)
typedef struct _WebKitWebView WebKitWebView;  // NOLINT(bugprone-reserved-identifier)

namespace nova::launcher {

class LauncherWindow : public LauncherView {
 public:
  explicit LauncherWindow(const LauncherPaths& paths);
  ~LauncherWindow() override;
  LauncherWindow(const LauncherWindow&) = delete;
  LauncherWindow& operator=(const LauncherWindow&) = delete;

  void show(const PanelState& state) override;
  void let_events_run() override;
  void set_buttons_sensitive(bool sensitive) override;
  void navigate(const std::string& uri) override;
  void end() override;

  Launcher& launcher() { return launcher_; }
  WebKitWebView* web_view() const { return web_view_; }
  GtkWidget* window() const { return window_; }
  bool ended() const { return ended_; }

  // Called after every press (scripted or by hand) and every finished page load.
  std::function<void(LauncherButton)> on_pressed;
  std::function<void(const std::string& uri, const std::string& title, bool ok)> on_loaded;

  void press(LauncherButton button);
  void page_loaded(bool ok);
  // Pages asked for and not yet finished (or failed).
  int loads_pending() const { return loads_pending_; }
  int loads_finished() const { return loads_finished_; }

 private:
  void build();
  GtkWidget* make_button(LauncherButton button);
  GtkWidget* make_panel(int width, int height);

  Launcher launcher_;
  GtkWidget* window_ = nullptr;
  GtkWidget* browser_ = nullptr;
  GtkWidget* ranking_ = nullptr;
  GtkWidget* question_ = nullptr;
  GtkWidget* message_ = nullptr;
  GtkWidget* message_label_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  std::vector<GtkWidget*> buttons_;
  bool ended_ = false;
  int loads_pending_ = 0;
  int loads_finished_ = 0;
};

}  // namespace nova::launcher
