// The scene between the end of the stage and the boss phase: its state, its two particle pools
// and their spawners.
#pragma once
#include <array>

namespace nova {

class RecordList;

class StateWriter;

// The scene's scalar values; all 0 at a new game (the scene sets each before it uses it).
struct PrebossCutsceneState {
  float figure_x = 0, figure_y = 0;
  int figure_frame = 0;  // 0..39
  int scan_line = 0;     // the monitor's scan-line counter, 0..190
  int monitor_on = 0;
  float text_scroll = 0;
  // The large ship rising from below: centre, size change e and rise speed.
  float ship_x = 0, ship_y = 0, ship_size = 0, ship_rise = 0;
  float picture_x = 0, picture_y = 0;  // top-left of the large picture
  int monitor_flash = 0;
  // The scan rectangle sweeping out from the monitor's centre: running, step n and centre.
  int scan_rect_on = 0, scan_rect_step = 0;
  float scan_rect_x = 0, scan_rect_y = 0;
};
extern PrebossCutsceneState PrebossCutscene;

// The monitor's six lines of text: shown, and how much of each is typed out (texture u).
// Cleared by every new game.
constexpr int TEXT_LINE_COUNT = 6;
extern std::array<int, TEXT_LINE_COUNT> TextLineShown;
extern std::array<float, TEXT_LINE_COUNT> TextLineFill;

struct CutsceneSparkRecord {
  int on = 0;
  float size = 0, x = 0, y = 0;
};
struct CutsceneDrifterRecord {
  int on = 0;
  float vx = 0, vy = 0, x = 0, y = 0;
  int age = 0;
};
constexpr int CUTSCENE_SPARK_SLOTS = 10;
constexpr int CUTSCENE_DRIFTER_SLOTS = 10;
// Emptied (on cleared) by every new game; a skipped scene leaves them as they were.
extern std::array<CutsceneSparkRecord, CUTSCENE_SPARK_SLOTS> CutsceneSpark;
extern std::array<CutsceneDrifterRecord, CUTSCENE_DRIFTER_SLOTS> CutsceneDrifter;

// The first free spark, size 0, at (x, y); nothing when all are on.
void spawn_cutscene_spark(float x, float y);
// The first free drifter at (x, y), age 0, with vx and then vy drawn from -0.6..0.6; no draws
// when all are on.
void spawn_cutscene_drifter(float x, float y);

// The scene's values, text lines and the pools' slots that are on.
void dump_preboss_cutscene_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_preboss_records(RecordList& list);

// A new game: the scene's text lines, its particles and its state back to their start.
void reset_preboss_cutscene();

}  // namespace nova
