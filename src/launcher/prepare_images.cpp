// First-start conversion of the shipped pictures, with its progress line.
#include "launcher/prepare_images.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "launcher/gfz_conversion.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace nova::launcher {

namespace {

// Far above every shipped picture (the largest is about 1 MB): a bigger file is not one.
constexpr std::size_t MAX_GFZ_BYTES = 64u << 20;

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

PrepareFault read_whole(const std::string& path, std::vector<std::uint8_t>& out) {
  const platform::FileRead file = platform::read_regular_file(path, MAX_GFZ_BYTES);
  if (file.missing) return PrepareFault::Missing;
  if (file.unfit) return PrepareFault::Undecodable;  // no picture file, or far too large for one
  if (!file.ok) return PrepareFault::Unreadable;
  out.assign(file.bytes.begin(), file.bytes.end());
  return PrepareFault::None;
}

void remove_if_present(const std::string& path) {
  if (exists(path)) ::unlink(path.c_str());
}

// Converts one picture; the progress line counts pairs, so this is also where events run.
bool prepare_step(const LauncherPaths& paths, PanelState& state, LauncherView& view, const char* name) {
  // Events run before each picture, so the window can repaint the line set by the previous step.
  view.let_events_run();
  state.picture_name = name;
  const PrepareFault fault = prepare_image(paths, name);
  if (fault == PrepareFault::None) return true;
  state.message_line = preparation_failure_line(name, fault);
  view.show(state);
  return false;
}

bool convert_all(const LauncherPaths& paths, PanelState& state, LauncherView& view) {
  // "anim" and "b01" fill the first box; then one box per pair up to "cap04"/"cap05"; "title"
  // comes after the line is full.
  int next = 0;
  // Ten rounds of two use entries 0 to 19, leaving next at 20, which is "title", the last of 21. A
  // change to the picture list must keep this arithmetic in step.
  for (int filled = 1; filled <= 10; ++filled) {
    for (int k = 0; k < 2; ++k)
      if (!prepare_step(paths, state, view, PREPARED_PICTURES[next++])) return false;
    state.message_line = progress_line(filled);
    view.show(state);
  }
  return prepare_step(paths, state, view, PREPARED_PICTURES[next]);
}

}  // namespace

std::string progress_line(int filled) {
  std::string line = "しばらくお待ちください. ";
  for (int i = 0; i < 10; ++i) line += i < filled ? "■" : "□";
  return line;
}

PrepareFault prepare_image(const LauncherPaths& paths, const std::string& name) {
  const std::string target = paths.graph + "/" + name + ".gfx";
  // The existing .gfx is the only mark of finished work, and its content is not looked at. After a
  // failed run the next attempt therefore skips the pictures already converted and resumes at the
  // one that failed.
  if (exists(target)) return PrepareFault::None;
  std::vector<std::uint8_t> gfz;
  const PrepareFault read = read_whole(paths.graph + "/" + name + ".gfz", gfz);
  if (read != PrepareFault::None) return read;
  const std::optional<std::vector<std::uint8_t>> gfx = gfx_from_gfz(std::move(gfz));
  if (!gfx) return PrepareFault::Undecodable;
  return platform::replace_file(target, gfx->data(), gfx->size()) ? PrepareFault::None : PrepareFault::Unwritable;
}

std::string preparation_failure_line(const std::string& name, PrepareFault fault) {
  std::string what = "画像 graph/" + name + ".gfz ";
  switch (fault) {
    case PrepareFault::Missing:
      what += "がありません";
      break;
    case PrepareFault::Unreadable:
      what += "を読み込めません";
      break;
    case PrepareFault::Undecodable:
      what += "が壊れています";
      break;
    case PrepareFault::Unwritable:
      what = "画像 graph/" + name + ".gfx を書き込めません";
      break;
    case PrepareFault::None:
      break;
  }
  return what + ". ゲームを起動しません.";
}

bool prepare_images(const LauncherPaths& paths, PanelState& state, LauncherView& view) {
  state.message_line = progress_line(0);
  state.message = true;
  view.show(state);
  const bool ok = convert_all(paths, state, view);
  remove_if_present(paths.graph + "/temp.jpg");
  remove_if_present(paths.graph + "/temp.bmp");
  // Leaves before the panel is hidden, so the failure line set by prepare_step stays visible. The
  // scratch files are already gone by then.
  if (!ok) return false;
  state.message = false;
  state.message_line.clear();
  view.show(state);
  return true;
}

}  // namespace nova::launcher
