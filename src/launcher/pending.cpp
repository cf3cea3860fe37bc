// Stand-ins of launcher operations not built yet.
#include "launcher/submission_page.h"

namespace nova::launcher {

void build_submission_page(const LauncherPaths&, PanelState& state, LauncherView& view) {
  state.ranking = false;
  state.question = false;
  view.show(state);
}

}  // namespace nova::launcher
