// What each button of the launcher window does.
#include "launcher/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "launcher/prepare_images.h"
#include "launcher/start_game.h"
#include "launcher/submission_page.h"

namespace nova::launcher {

// Turns a button press into one handler that changes the panel state and tells the view to follow
// it. START prepares the pictures, launches the game and ends the window, stopping at the first
// failure with the reason on the message panel. The view is held by reference and must outlive
// this object.
Launcher::Launcher(LauncherPaths paths, LauncherView& view) : paths_(std::move(paths)), view_(view) {}

bool Launcher::press(LauncherButton button) {
  if (busy_) return false;
  busy_ = true;
  switch (button) {
    case LauncherButton::Start:
      start();
      break;
    case LauncherButton::Quit:
      quit();
      break;
    case LauncherButton::Manual:
      open_page(paths_.manual);
      break;
    case LauncherButton::View:
      open_page(paths_.ranking_view);
      break;
    case LauncherButton::Yes:
      answer_question("YES");
      break;
    case LauncherButton::No:
      answer_question("NO");
      break;
    default:
      toggle_panels(state_, button);
      view_.show(state_);
      break;
  }
  busy_ = false;
  return true;
}

void Launcher::start() {
  remove_page();
  view_.set_buttons_sensitive(false);
  // On failure the message panel already names the picture, so only the buttons need restoring.
  if (!prepare_images(paths_, state_, view_)) {
    view_.set_buttons_sensitive(true);
    return;
  }
  const std::string error = start_game(paths_);
  if (!error.empty()) {
    // The launcher stays open, so the player sees why and can quit or try again.
    state_.message_line = "ゲーム data/nova を起動できません (" + error + ").";
    state_.message = true;
    view_.show(state_);
    view_.set_buttons_sensitive(true);
    return;
  }
  view_.end();
}

void Launcher::quit() {
  remove_page();
  view_.end();
}

void Launcher::open_page(const std::string& path) {
  view_.navigate(file_uri(path));
  state_.browser = true;
  view_.show(state_);
}

void Launcher::answer_question(const char* choice) {
  // The choice is stored first because the page builder receives it only through the state.
  state_.upload_choice = choice;
  view_.set_buttons_sensitive(false);
  build_submission_page(paths_, state_, view_);
  view_.set_buttons_sensitive(true);
}

void Launcher::remove_page() {
  struct stat st;
  if (::stat(paths_.page.c_str(), &st) == 0) ::unlink(paths_.page.c_str());
}

}  // namespace nova::launcher
