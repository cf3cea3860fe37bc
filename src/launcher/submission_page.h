// The ranking submission page: add.html, built from the score file and the last replay, shown
// in the launcher's view.
#pragma once

#include "launcher/launcher_paths.h"
#include "launcher/launcher_view.h"

namespace nova::launcher {

// Runs when YES or NO is pressed on the upload question (state.upload_choice says which).
void build_submission_page(const LauncherPaths& paths, PanelState& state, LauncherView& view);

}  // namespace nova::launcher
