// The GTK window of the launcher: a fixed 640 x 480 layout over the generated background,
// picture buttons with their captions on top, and the panels the handlers show and hide.
#include "launcher/gtk/launcher_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "launcher/submission_page.h"
#include "launcher/window_layout.h"

namespace nova::launcher {

namespace {

// "ＭＳ Ｐゴシック" is what the panel texts ask for; fontconfig alone maps that name to a Latin
// font, so the chain names the Japanese fonts to fall back on. Captions are Arial, whose
// metric twin Liberation Sans is installed.
std::string style_sheet(const LauncherPaths& paths) {
  return R"css(
.launcher-button {
  background-image: url(")css" +
         file_uri(paths.pictures + "/button.png") + R"css(");
  background-size: 100% 100%;
  background-color: transparent;
  border: none; box-shadow: none; padding: 0; min-height: 0;
  color: #e8f0ff;
  font-family: Arial, "Liberation Sans", "DejaVu Sans", sans-serif;
  font-weight: bold; font-size: 13px; letter-spacing: 2px;
  text-shadow: 0 1px 1px #000000;
}
.launcher-button:hover { color: #ffffff; box-shadow: inset 0 0 0 1px #78b4ff; }
.launcher-button:active { color: #9fd0ff; }
.launcher-button:disabled { color: #6c7890; }
.launcher-button label { color: inherit; }
.panel {
  background-color: rgba(4, 9, 22, 0.93);
  border: 1px solid #4f6c9c; border-radius: 3px;
  box-shadow: inset 0 0 0 1px #101c34;
}
.panel-text {
  color: #cfe0ff;
  font-family: "ＭＳ Ｐゴシック", "MS PGothic", "IPAexGothic", "IPAexゴシック", "IPAGothic", sans-serif;
  font-size: 14px;
}
.background { background-color: #03050c; }
)css";
}

// One handler serves every button: make_button stored the LauncherButton value on the widget as an
// integer packed into a pointer. A widget without that data would read as value 0.
void on_clicked(GtkButton* widget, gpointer data) {
  auto* self = static_cast<LauncherWindow*>(data);
  const int which = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "nova-button"));
  self->press(static_cast<LauncherButton>(which));
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  // The close button is QUIT; the handler ends the launcher itself.
  static_cast<LauncherWindow*>(data)->press(LauncherButton::Quit);
  // TRUE keeps GTK from destroying the window itself, so window_ stays valid for end() to hide and
  // for the destructor to destroy.
  return TRUE;
}

// A failed load is reported first and then finishes like any other. A page that cannot be
// loaded is replaced by the launcher's own message page; that page's load ends the failed one,
// which is reported then, once.
enum MessagePage { NONE, ASKED, SHOWING };

MessagePage message_page(WebKitWebView* view) {
  return static_cast<MessagePage>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(view), "nova-message-page")));
}

void set_message_page(WebKitWebView* view, MessagePage m) {
  g_object_set_data(G_OBJECT(view), "nova-message-page", GINT_TO_POINTER(m));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_STARTED) {
    if (message_page(view) == NONE)
      g_object_set_data(G_OBJECT(view), "nova-load-failed", nullptr);
    else
      set_message_page(view, SHOWING);
  }
  if (event != WEBKIT_LOAD_FINISHED) return;
  if (message_page(view) == ASKED) {  // the failed load ends; the message page is on its way
    set_message_page(view, SHOWING);
    return;
  }
  set_message_page(view, NONE);
  const bool failed = g_object_get_data(G_OBJECT(view), "nova-load-failed") != nullptr;
  static_cast<LauncherWindow*>(data)->page_loaded(!failed);
}

gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent, gchar* uri, GError* error, gpointer) {
  g_object_set_data(G_OBJECT(view), "nova-load-failed", GINT_TO_POINTER(1));
  // A load cut short by the next one, or turned into a download, shows nothing.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      message_page(view) != NONE || !uri || std::string(uri).rfind("http", 0) != 0)
    return FALSE;
  set_message_page(view, ASKED);
  webkit_web_view_load_alternate_html(view, ranking_unreachable_page().c_str(), uri, nullptr);
  return TRUE;
}

void place(GtkWidget* fixed, GtkWidget* child, int x, int y) { gtk_fixed_put(GTK_FIXED(fixed), child, x, y); }

// A GtkFixed draws no background of its own: the panel's frame is drawn before its children.
gboolean draw_panel(GtkWidget* panel, cairo_t* cr, gpointer) {
  GtkStyleContext* style = gtk_widget_get_style_context(panel);
  const int w = gtk_widget_get_allocated_width(panel), h = gtk_widget_get_allocated_height(panel);
  gtk_render_background(style, cr, 0, 0, w, h);
  gtk_render_frame(style, cr, 0, 0, w, h);
  // FALSE lets the drawing go on to the children; TRUE would leave the panel an empty frame.
  return FALSE;
}

}  // namespace

// launcher_ gets a reference to this object before any widget exists, and build() then reads the
// paths back from launcher_, so build() must come after it.
LauncherWindow::LauncherWindow(const LauncherPaths& paths) : launcher_(paths, *this) { build(); }

// Destroying the top-level window destroys everything placed in it, so the panels, the buttons and
// the web view need no release of their own.
LauncherWindow::~LauncherWindow() {
  if (window_) gtk_widget_destroy(window_);
}

GtkWidget* LauncherWindow::make_button(LauncherButton button) {
  GtkWidget* b = gtk_button_new_with_label(button_caption(button));
  gtk_widget_set_size_request(b, BUTTON_W, BUTTON_H);
  gtk_style_context_add_class(gtk_widget_get_style_context(b), "launcher-button");
  gtk_widget_set_can_focus(b, FALSE);
  g_object_set_data(G_OBJECT(b), "nova-button", GINT_TO_POINTER(static_cast<int>(button)));
  g_signal_connect(b, "clicked", G_CALLBACK(on_clicked), this);
  // Buttons on panels are listed too, so that build() can show them and set_buttons_sensitive()
  // reaches them even while their panel is hidden.
  buttons_.push_back(b);
  return b;
}

GtkWidget* LauncherWindow::make_panel(int width, int height) {
  GtkWidget* panel = gtk_fixed_new();
  gtk_widget_set_size_request(panel, width, height);
  gtk_style_context_add_class(gtk_widget_get_style_context(panel), "panel");
  // Keeps the panel hidden when build() calls gtk_widget_show_all. That call then skips the
  // panel's children as well, so each child must be shown on its own.
  gtk_widget_set_no_show_all(panel, TRUE);
  g_signal_connect(panel, "draw", G_CALLBACK(draw_panel), nullptr);
  return panel;
}

namespace {

GtkWidget* panel_text(const char* text, int width) {
  GtkWidget* label = gtk_label_new(text);
  gtk_widget_set_size_request(label, width, 28);
  gtk_style_context_add_class(gtk_widget_get_style_context(label), "panel-text");
  gtk_widget_show(label);
  return label;
}

}  // namespace

void LauncherWindow::build() {
  const LauncherPaths& paths = launcher_.paths();
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, style_sheet(paths).c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), WINDOW_CAPTION);
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);

  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, WINDOW_W, WINDOW_H);
  gtk_style_context_add_class(gtk_widget_get_style_context(fixed), "background");
  gtk_container_add(GTK_CONTAINER(window_), fixed);
  // A missing picture leaves the plain dark background: the window still works.
  GtkWidget* background = gtk_image_new_from_file((paths.pictures + "/background.png").c_str());
  place(fixed, background, 0, 0);

  const LauncherButton main_buttons[] = {LauncherButton::Start, LauncherButton::Manual, LauncherButton::Ranking,
                                         LauncherButton::Quit};
  for (int i = 0; i < 4; ++i)
    place(fixed, make_button(main_buttons[i]), MAIN_BUTTON_X0 + i * MAIN_BUTTON_STEP, MAIN_BUTTON_Y);

  ranking_ = make_panel(400, 104);
  place(ranking_, panel_text(RANKING_TEXT, 380), 10, 12);
  place(ranking_, make_button(LauncherButton::Regist), 14, 56);
  place(ranking_, make_button(LauncherButton::View), 140, 56);
  place(ranking_, make_button(LauncherButton::CloseRanking), 266, 56);
  place(fixed, ranking_, 120, 150);

  question_ = make_panel(400, 104);
  place(question_, panel_text(QUESTION_TEXT, 380), 10, 12);
  place(question_, make_button(LauncherButton::Yes), 14, 56);
  place(question_, make_button(LauncherButton::No), 140, 56);
  place(question_, make_button(LauncherButton::CloseQuestion), 266, 56);
  place(fixed, question_, 120, 270);

  browser_ = make_panel(620, 404);
  web_view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
  WebKitSettings* settings = webkit_web_view_get_settings(web_view_);
  // With acceleration the view paints nothing under a virtual X server; the pages are small.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The submission page is Shift_JIS; pages that do not say otherwise are read the same way.
  webkit_settings_set_default_charset(settings, "Shift_JIS");
  gtk_widget_set_size_request(GTK_WIDGET(web_view_), 604, 348);
  gtk_widget_show(GTK_WIDGET(web_view_));
  g_signal_connect(web_view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(web_view_, "load-failed", G_CALLBACK(on_load_failed), this);
  place(browser_, GTK_WIDGET(web_view_), 8, 8);
  place(browser_, make_button(LauncherButton::CloseBrowser), 620 - 8 - BUTTON_W, 362);
  place(fixed, browser_, 10, 8);

  message_ = make_panel(480, 96);
  message_label_ = panel_text(DESIGNER_MESSAGE, 460);
  gtk_label_set_line_wrap(GTK_LABEL(message_label_), TRUE);
  place(message_, message_label_, 10, 10);
  place(message_, make_button(LauncherButton::CloseMessage), 480 - 12 - BUTTON_W, 52);
  place(fixed, message_, 80, 300);

  for (GtkWidget* b : buttons_) gtk_widget_show(b);
  gtk_widget_show_all(window_);
}

// Applies the whole state each time, so a panel not set in it is closed. The message text is
// replaced even while its panel is hidden.
void LauncherWindow::show(const PanelState& s) {
  gtk_widget_set_visible(browser_, s.browser);
  gtk_widget_set_visible(ranking_, s.ranking);
  gtk_widget_set_visible(question_, s.question);
  gtk_widget_set_visible(message_, s.message);
  gtk_label_set_text(GTK_LABEL(message_label_), s.message_line.c_str());
}

// Handles what is already waiting and never blocks. Signal handlers run inside this call, so
// press() and page_loaded() can be entered before it returns.
void LauncherWindow::let_events_run() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void LauncherWindow::set_buttons_sensitive(bool sensitive) {
  for (GtkWidget* b : buttons_) gtk_widget_set_sensitive(b, sensitive);
  // Gives the new look a chance to be drawn even if the caller keeps the main loop waiting
  // afterwards.
  let_events_run();
}

void LauncherWindow::navigate(const std::string& uri) {
  // Counted before the load is requested, so page_loaded() finds it pending whenever the finish
  // arrives.
  ++loads_pending_;
  webkit_web_view_load_uri(web_view_, uri.c_str());
}

void LauncherWindow::end() {
  // Set first, so that a click handled after this point is dropped by press().
  ended_ = true;
  gtk_widget_hide(window_);
  gtk_main_quit();
}

void LauncherWindow::press(LauncherButton button) {
  if (ended_) return;
  // on_pressed hears only of presses the launcher answers with true. ended_ is not checked again,
  // so a press that itself ends the launcher can still be reported.
  if (launcher_.press(button) && on_pressed) on_pressed(button);
}

void LauncherWindow::page_loaded(bool ok) {
  // A page opened by a link inside the view finishes without a navigate() call, so the count stops
  // at 0. One navigate() followed by one such link leaves 0 pending and 2 finished.
  if (loads_pending_ > 0) --loads_pending_;
  ++loads_finished_;
  const char* uri = webkit_web_view_get_uri(web_view_);
  const char* title = webkit_web_view_get_title(web_view_);
  // WebKit returns null for an address or title it does not have; the callback gets empty text
  // instead.
  if (on_loaded) on_loaded(uri ? uri : "", title ? title : "", ok);
}

}  // namespace nova::launcher
