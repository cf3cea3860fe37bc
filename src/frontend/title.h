// The title screen and the picture pages.
#pragma once

namespace nova {

class RecordList;

class StateWriter;

// Hold counters shared by the title screen and the picture pages; reset at program start,
// when the attract demo starts and when a game starts.
extern int fire_hold;
extern int stick_hold;
// --play: confirm the start item in the first title frame.
extern int title_autostart;

// Reset at program start (init_globals); the menu selection and the caption cycle then persist
// across visits to the title.
struct TitleState {
  int title_menu_item = 1;  // 1 start, 2 picture pages
  int caption_index = 0;    // 0..12
  int caption_clock = 0;
  int caption_hold = 0;  // 0..250
};
extern TitleState Title;

// Reset at program start and whenever the pages are left.
struct PicturePageState {
  int page_index = 0;  // 0..19; 16..19 have no picture
  int page_dirty = 0;  // load the page picture in the next page frame
  int page_scrollable = 0;
  int page_scroll = 0;  // 0..160, on the 640 x 640 page
};
extern PicturePageState Pages;

constexpr int PICTURE_PAGE_COUNT = 20;

void run_title_screen();
void run_picture_pages();
// The title-screen and picture-page state of a program start.
void reset_title_state();
// The title pictures were loaded again (display switch): redraw the current page.
void title_pictures_reloaded();
// Open the pages at the lowest collected index (the pictures item); 0 when nothing is collected.
int open_picture_pages();

void dump_title_state(StateWriter& w);

// Its records, in the list of the world (each back to its program-start value).
void list_title_records(RecordList& list);

}  // namespace nova
