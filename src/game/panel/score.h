// Score, the chain bonus and the panel (the high score is the score file's).
#pragma once

namespace nova {

class RecordList;
class StateWriter;

constexpr int SCORE_CAP = 99999999;  // the eight digits of the panel; applied by draw_hud

extern int Score;  // reset by every new game
// Frames left of the chain display, 0..300: set when the hand comes home after two or more
// kills, cleared at every hand launch and by every new game.
extern int chain_display_timer;
// Frames left of the eat flash, 0..10: set when an item is eaten; reset by every new game.
extern int flash_timer;
// Fill value of the eat flash, chosen by colour_option (kept when the option has another value).
extern unsigned short flash_fill_colour;

// The eight panel digits of a value, most significant first; each is the largest 0..9 that
// fits, so a value above the cap shows as 99999999.
void score_digits(int value, int digits[8]);

// The colour of life icon l (1..3) of the gauge at this life, or -1 when it is not drawn: each
// icon stands for three life units.
int life_icon_colour(int life, int l, int pulse);

// The digits shown for a chain of n kills: tens (or -1 when there is none) and units.
struct ChainDigits {
  int tens;
  int units;
};
ChainDigits chain_digits(int n);

// Its records, in the list of the world (each back to its program-start value).
void list_panel_records(RecordList& list);
// The score and the two timers of the panel.
void dump_panel_state(StateWriter& w);

// A new game: no score, no chain display, no eat flash.
void reset_panel();

}  // namespace nova
