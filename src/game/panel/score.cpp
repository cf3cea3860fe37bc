// Score and high score, and the digit and gauge rules of the panel.
#include "game/panel/score.h"
#include "core/record_list.h"
#include "core/state_dump.h"

namespace nova {

int Score = 0;
int chain_display_timer = 0;
int flash_timer = 0;
unsigned short flash_fill_colour = 0;

void score_digits(int value, int digits[8]) {
  int divisor = 10000000;
  for (int i = 0; i < 8; ++i) {
    int d = 0;
    while (d < 9 && value - (d + 1) * divisor >= 0) ++d;
    digits[i] = d;
    value -= d * divisor;
    divisor /= 10;
  }
}

int life_icon_colour(int life, int l, int pulse) {
  if (life >= 3 * l + 1) return pulse;  // a full icon pulses
  if (life == 3 * l) return 172;
  if (life == 3 * l - 1) return 86;
  return -1;
}

// The digit pictures go from 0 to 9, so the display has two places; a chain above 99 shows 99.
ChainDigits chain_digits(int n) {
  if (n > 99) n = 99;
  if (n < 0) n = 0;
  return ChainDigits{n >= 10 ? n / 10 : -1, n - 10 * (n / 10)};
}

void dump_panel_state(StateWriter& w) {
  w.field("Score", Score);
  w.field("chain_display_timer", chain_display_timer);
  w.field("flash_timer", flash_timer);
}

void list_panel_records(RecordList& list) {
  list.add("Score", Score);
  list.add("chain_display_timer", chain_display_timer);
  list.add("flash_timer", flash_timer);
  list.add_not_dumped("flash_fill_colour", flash_fill_colour, "chosen by colour_option, which the dump holds");
}

void reset_panel() {
  Score = 0;
  chain_display_timer = 0;
  flash_timer = 0;
}

}  // namespace nova
