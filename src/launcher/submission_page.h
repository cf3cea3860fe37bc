// The ranking submission page: add.html, built from the score file and the last replay, shown
// in the launcher's view.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/launcher_paths.h"
#include "launcher/launcher_view.h"
#include "launcher/submission_inputs.h"

namespace nova::launcher {

constexpr const char* PREPARING_UPLOAD_TEXT = "リプレイファイルのアップロードの準備をしています...";
constexpr const char* SCORE_REFUSED_TEXT = "スコアが最低基準をクリアしていません. 登録できません.";

// CR, then per block of 50 bytes 100 upper-case hex digits and a CR; the last block is filled
// up with zero bytes. after_block runs after each block (the window repaints).
std::string hex_encode_replay(const std::vector<std::uint8_t>& replay, const std::function<void()>& after_block = {});

struct PageFields {
  std::int32_t score = 0;  // the checked score
  ScoreNumbers numbers;    // as read, whether or not the check held
  DeviceText device;
  bool upload = false;
  std::string replay_hex;  // hex_encode_replay's text when uploading
  std::string host;        // a valid ranking host
};

// The page in UTF-8: its lines ended by a lone CR, the whole followed by CR LF.
std::string submission_page_text(const PageFields& f);

// Runs when YES or NO is pressed on the upload question (state.upload_choice says which).
void build_submission_page(const LauncherPaths& paths, PanelState& state, LauncherView& view);

// The view's page when a page of the ranking server cannot be loaded (the server unreachable,
// or no answer), in the look of the submission page; UTF-8.
std::string ranking_unreachable_page();

}  // namespace nova::launcher
