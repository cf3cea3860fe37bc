// The game-over screen: the banner fading in, the prompt under the frozen world, and the
// return to the title that saves the score file and, on request, the replay.
#include "audio/music.h"
#include "core/modes.h"
#include "core/practice.h"
#include "frontend/game_data.h"
#include "game/ending/ending_ops.h"
#include "game/player/hand.h"
#include "game/player/loss.h"
#include "game/player/player.h"
#include "game/player/player_draw.h"
#include "input/controls.h"
#include "input/replay.h"
#include "render/display.h"
#include "render/draw.h"
#include "render/gfx.h"

namespace nova {

namespace {

// Pictures are unlocked only by a game that delivered the boss item with the ship alive, and
// only for the rare items brought home in that game.
void unlock_collected_items() {
  if (!(Player.life > 0 && RescueState == 3) || practice_game()) return;
  for (int i = 0; i < COLLECTED_ITEM_COUNT; ++i)
    if (CollectedItems[i] == 0 && RareItems[i]) CollectedItems[i] = 1;
}

// Leaves play like end_play, and also saves the score file and starts the title music.
void return_to_title() {
  title_counter = 0;
  RescueState = 1;
  attract_demo = 0;
  EndingClock = 0;
  BossPhaseCounter = 0;
  if (!practice_game()) save_game_data();
  play_setup_pending = 0;
  boss_phase = 0;
  StageClock = 0;
  release_display_objects();
  GameMode = MODE_TITLE;
  set_display_mode();
  create_3d_device();
  create_title_surface_set();
  stop_music();
  play_music("SOUND\\title.mid");
  load_title_pictures();
  if (DisplayMode == DISPLAY_WINDOWED) {
    restore_window_position();
  } else {
    clear_pending = 1;
  }
}

void draw_banner(const GameOverBanner& b) {
  select_texture(b.texture_slot);
  set_render_preset(PRESET_ALPHA);
  const float d = static_cast<float>(b.inset);
  put_quad(96 - d, 118 - d, 224 + d, 182 + d, white_alpha(b.alpha), 0.0f, 0.75f, 0.5f, 1.0f);
  draw_quad();
}

void draw_prompt_and_plate() {
  select_texture(TEX_BGTEX1);
  set_render_preset(PRESET_ALPHA);
  // The prompt fades with the pulse, all the way out and back: its picture's dark plate keeps it
  // readable wherever it shows.
  put_quad(128, 234, 192, 266, white_alpha(FrameCounters.pulse), 0.5f, 0.75f, 0.75f, 0.875f);
  draw_quad();
  select_texture(TEX_SPRITE05);
  set_render_preset(PRESET_OPAQUE);
  put_quad(0, 448, 64, 480, 0xC8FFFFFFu, 0.75f, 0.5f, 1.0f, 0.625f);
  draw_quad();
}

}  // namespace

GameOverBanner game_over_banner() {
  GameOverBanner b;
  if (GameMode != MODE_PLAY || !(LossTimer > LOSS_BANNER_FRAME)) return b;
  const int t = LossTimer;
  b.shown = 1;
  b.texture_slot = RescueState == 3 ? TEX_BOSSJ : TEX_BGTEX1;
  b.inset = LOSS_FREEZE_FRAME - t;  // the banner shrinks into place as it fades in
  const int alpha = static_cast<int>((t - LOSS_BANNER_FRAME) * 3.2);
  b.alpha = alpha < 255 ? alpha : 255;
  b.prompt = world_frozen;
  return b;
}

void update_game_over() {
  if (LossTimer > 374) flash_playfield_white();
  const GameOverBanner banner = game_over_banner();
  draw_banner(banner);
  if (!world_frozen) return;  // the prompt waits for the freeze at frame 380
  draw_prompt_and_plate();
  const ControlState& c = ControlWord;
  // A replay under verification ends here: its prompt is never answered, so nothing is saved.
  if (replay_verification || (!c.fire && !c.hand_down)) return;
  unlock_collected_items();
  // Leaving with fire keeps the old replay; a practice game has none to give.
  if (!attract_demo && !practice_game() && c.hand_down) save_replay();
  return_to_title();
}

}  // namespace nova
