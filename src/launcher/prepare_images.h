// Converting the shipped .gfz pictures into the .gfx files the game reads, once, with the
// progress line of the message panel.
#pragma once
#include <string>

#include "launcher/launcher_paths.h"
#include "launcher/launcher_view.h"

namespace nova::launcher {

// The pictures shipped as .gfz, in processing order.
constexpr const char* PREPARED_PICTURES[] = {"anim",  "b01",   "b02",   "b03",   "b04",   "b05",   "b06",
                                             "b07",   "b08",   "b09",   "b10",   "b11",   "b12",   "b13",
                                             "cap00", "cap01", "cap02", "cap03", "cap04", "cap05", "title"};
constexpr int PREPARED_PICTURE_COUNT = sizeof PREPARED_PICTURES / sizeof PREPARED_PICTURES[0];

// "しばらくお待ちください. " and ten boxes, the first `filled` of them "■", the rest "□".
std::string progress_line(int filled);

enum class PrepareFault { None, Missing, Unreadable, Undecodable, Unwritable };

// Converts graph/NAME.gfz into graph/NAME.gfx unless the .gfx exists. Nothing is written unless
// the whole picture converted; the .gfx appears complete (temporary file and rename) or not at
// all.
PrepareFault prepare_image(const LauncherPaths& paths, const std::string& name);

// The message line naming a picture that could not be prepared.
std::string preparation_failure_line(const std::string& name, PrepareFault fault);

// Every picture of the list, with the progress line shown while it works. On a fault the work
// stops, the message panel stays up naming the picture, and the result is false. The scratch
// files of older conversions (temp.jpg, temp.bmp) are removed either way.
bool prepare_images(const LauncherPaths& paths, PanelState& state, LauncherView& view);

}  // namespace nova::launcher
