// NOVAexec: the launcher window; with --press, a scripted session for tests.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "launcher/gtk/launcher_window.h"
#include "platform/user_folder.h"

namespace nova::launcher {

namespace {

// Parses the command line, opens the launcher window and runs the GTK main loop. When steps were
// given, a ScriptedSession takes them one by one from a 300 ms timer, holding each back until the
// handler, page loads and title queries before it are finished. The window reports through two
// callbacks, which the session turns into log lines. Timer, window and script results all arrive
// on the main loop, so the session's counters need no lock.
int usage() {
  std::fprintf(stderr,
               "usage: NOVAexec [--press STEP]... [--script FILE.js] [--log FILE]\n"
               "  STEP: a button (start manual ranking quit view regist yes no close-browser\n"
               "        close-ranking close-question close-message close-window), 'script' (run\n"
               "        FILE.js in the view and wait for the page it loads) or 'pause' (one second)\n");
  return 2;
}

// A test's session: each step runs once the previous one has finished and the pages it asked
// for have loaded; a log line records every press and page.
class ScriptedSession {
 public:
  ScriptedSession(LauncherWindow& w, std::vector<std::string> steps, std::string script, std::FILE* log)
      : w_(w), steps_(std::move(steps)), script_(std::move(script)), log_(log) {
    w_.on_pressed = [this](LauncherButton b) { log_press(b); };
    // The title arrives after the load has finished; the page's own script gives it for sure.
    w_.on_loaded = [this](const std::string& uri, const std::string&, bool ok) {
      ++titles_pending_;
      auto* report = new LoadReport{this, "loaded " + std::string(ok ? "ok" : "failed") + " " + uri};
      webkit_web_view_evaluate_javascript(w_.web_view(), "document.title", -1, nullptr, nullptr, nullptr, title_known,
                                          report);
    };
  }

  void begin() { g_timeout_add(300, tick, this); }

 private:
  static gboolean tick(gpointer data) {
    auto* self = static_cast<ScriptedSession*>(data);
    return self->step() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  // False once the steps are done (the timer stops).
  bool step() {
    if (w_.ended()) return false;
    // A handler started by hand may let events run while it works, so a tick can arrive in its
    // middle; the step then waits for a later tick.
    if (w_.launcher().busy() || w_.loads_pending() > 0 || titles_pending_ > 0) return true;
    // A page the script asks for may not have begun loading by the next tick, so loads_pending()
    // alone would let the next step through early; a changed loads_finished() is the sign. A
    // script that loads nothing holds the session for about 300 ticks, or 90 seconds.
    if (awaiting_script_load_ && w_.loads_finished() == loads_before_script_ && ++waited_ < 300) return true;
    awaiting_script_load_ = false;
    if (pause_ > 0) {
      --pause_;
      return true;
    }
    // Running out of steps stops the timer alone; the window stays open.
    if (next_ == steps_.size()) return false;
    const std::string s = steps_[next_++];
    LauncherButton b;
    if (s == "pause") {
      pause_ = 10;
    } else if (s == "script") {
      run_script();
    } else if (s == "close-window") {
      line("close-window");
      gtk_window_close(GTK_WINDOW(w_.window()));  // as the window manager's close button does
    } else if (button_from_name(s, b)) {
      w_.press(b);
    } else {
      line("unknown-step " + s);
    }
    return !w_.ended();
  }

  void run_script() {
    // Taken before the script is handed over, so that a page finishing afterwards makes the counts
    // differ.
    loads_before_script_ = w_.loads_finished();
    awaiting_script_load_ = true;
    waited_ = 0;
    webkit_web_view_evaluate_javascript(w_.web_view(), script_.c_str(), -1, nullptr, nullptr, nullptr, script_done,
                                        this);
  }

  static void script_done(GObject* view, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    auto* self = static_cast<ScriptedSession*>(data);
    if (error) {
      self->line(std::string("script-error ") + error->message);
      g_error_free(error);
    } else {
      self->line("script-done");
    }
    if (value) g_object_unref(value);
  }

  struct LoadReport {
    ScriptedSession* session;
    std::string text;
  };

  static void title_known(GObject* view, GAsyncResult* result, gpointer data) {
    auto* report = static_cast<LoadReport*>(data);
    // A failed evaluation gives a null value and is logged with an empty title. The count still
    // drops, as otherwise later steps would wait forever.
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    gchar* title = value ? jsc_value_to_string(value) : nullptr;
    report->session->line(report->text + " title=" + (title ? title : ""));
    --report->session->titles_pending_;
    g_free(title);
    if (value) g_object_unref(value);
    delete report;
  }

  // Runs after the handler, so the flags show what the press led to. The message text is logged
  // only while its panel is up.
  void log_press(LauncherButton b) {
    const PanelState& s = w_.launcher().state();
    char panels[128];
    std::snprintf(panels, sizeof panels, " browser=%d ranking=%d question=%d message=%d", s.browser, s.ranking,
                  s.question, s.message);
    line(std::string("press ") + button_name(b) + panels + " line=" + (s.message ? s.message_line : ""));
    if (w_.ended()) line("end");
  }

  void line(const std::string& text) {
    if (!log_) return;
    std::fprintf(log_, "%s\n", text.c_str());
    std::fflush(log_);
  }

  LauncherWindow& w_;
  std::vector<std::string> steps_;
  std::string script_;
  std::FILE* log_;
  std::size_t next_ = 0;
  int pause_ = 0;
  bool awaiting_script_load_ = false;
  int loads_before_script_ = 0;
  int waited_ = 0;
  int titles_pending_ = 0;
};

bool exists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_EXISTS); }

// A launcher folder with data/nova is played as it stands; a launcher installed beside the game
// and its data folder keeps what it writes in the per-user folder. False (after saying why on
// standard error and, for a player, in a dialog) when that folder cannot be used.
bool choose_paths(const std::string& folder, bool scripted, std::optional<LauncherPaths>& paths) {
  const std::string data = nova::platform::installed_data_folder(folder);
  if (exists(folder + "/data/nova") || data.empty() || !exists(folder + "/nova")) {
    paths.emplace(folder);
    return true;
  }
  std::string message;
  const std::string user = nova::platform::user_data_folder(message);
  if (user.empty()) {
    std::fprintf(stderr, "NOVAexec: %s\n", message.c_str());
    if (scripted) return false;
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "NOVAexec");
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return false;
  }
  paths.emplace(installed_launcher_paths(folder, data, user));
  return true;
}

std::string read_text(const char* path, bool& ok) {
  gchar* text = nullptr;
  ok = g_file_get_contents(path, &text, nullptr, nullptr);
  std::string out = ok ? text : "";
  g_free(text);
  return out;
}

}  // namespace

}  // namespace nova::launcher

int main(int argc, char** argv) {
  using namespace nova::launcher;
  std::vector<std::string> steps;
  std::string script;
  std::FILE* log = nullptr;
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--press") == 0 && has_value) {
      steps.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--script") == 0 && has_value) {
      bool ok = false;
      script = read_text(argv[++i], ok);
      if (!ok) return std::fprintf(stderr, "NOVAexec: cannot read %s\n", argv[i]), 2;
    } else if (std::strcmp(argv[i], "--log") == 0 && has_value) {
      log = std::fopen(argv[++i], "w");
      if (!log) return std::fprintf(stderr, "NOVAexec: cannot write %s\n", argv[i]), 2;
    } else {
      return usage();
    }
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "NOVAexec: no display\n");
    return 1;
  }
  const std::string folder = running_program_folder();
  if (folder.empty()) {
    std::fprintf(stderr, "NOVAexec: cannot tell the folder of the program\n");
    return 1;
  }
  std::optional<LauncherPaths> paths;
  if (!choose_paths(folder, !steps.empty(), paths)) return 1;
  {
    LauncherWindow window{*paths};
    ScriptedSession session(window, steps, script, log);
    if (!steps.empty()) session.begin();
    gtk_main();
  }
  if (log) std::fclose(log);
  return 0;
}
