// Scenery: the scroll speed schedule, the scrolling background pages, the far object, the clouds
// of the arrival and the stage's opening overlay.
#pragma once
#include <array>

namespace nova {

class RecordList;
class StateWriter;

// Pixels per frame the ground scrolls; 1.8 at a new game. The boss phase scrolls with it too.
extern float ScrollSpeed;

constexpr int PAGE_TABLE_SIZE = 22;
constexpr int LAST_SCROLLED_PAGE = 20;
// Picture surface shown at each page position.
inline constexpr std::array<int, PAGE_TABLE_SIZE> PAGE_TABLE = {0, 1, 1, 1, 1, 1, 1, 1, 1,  1,  1,
                                                                2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The page scroll; reset by every new game (the scrolled flag is cleared by the pre-boss scene).
struct ScrollState {
  float accumulator = 0.0f;  // 0 <= value < 1 after each frame
  int offset = 240;          // whole pixels scrolled within the current page, 0..479
  int page = 1;              // index into PAGE_TABLE; scrolling runs while it is <= 20
  int scrolled = 0;          // at least one whole pixel was scrolled this frame
};
extern ScrollState Scroll;

// The large far-away object behind the pages (its top-left anchor); reset by every new game.
struct FarObjectState {
  float x = 0.0f;
  float y = -5295.0f;
};
extern FarObjectState FarObject;

constexpr int CLOUD_COUNT = 10;
constexpr float CLOUD_FREE_Y = 700.0f;  // a cloud at or below this is free
struct CloudRecord {
  float x = 0, y = CLOUD_FREE_Y, w = 0, h = 0;  // centre and half-sizes
};
// All free at a new game.
extern std::array<CloudRecord, CLOUD_COUNT> Cloud;

// The picture surface of page position p (positions outside the table show the last page).
int page_picture(int page);

// Its records, in the list of the world (each back to its program-start value).
void list_scenery_records(RecordList& list);
// ScrollSpeed, the page scroll, the far object and the clouds in use.
void dump_scenery_state(StateWriter& w);

// A new game: the first page at its start, the new game's scroll speed, the far object far above
// and every cloud free.
void start_scenery();

}  // namespace nova
