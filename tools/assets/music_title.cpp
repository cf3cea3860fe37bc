// "title.mid": a calm night-sky piece in D minor, 44 bars at 76 beats a minute (about 139 s).
// The game loops it from its first tick, so the sparse opening comes back at every pass: it is
// four bars long, the bass enters in its third, and the body plays both themes twice before it.
#include "music_pieces.h"
#include "music_score.h"

namespace nova::assets {

namespace {

constexpr double TEMPO = 76.0;
constexpr int BARS = 44;

// Eight bars each; the A progression ends on A7, which leads back to its own first bar and to
// the top of the piece when it loops.
const char* const PROGRESSION_A = "Dm9 Bbmaj7 Fmaj7 C Dm9 Bbmaj7 Gm7 A7";
const char* const PROGRESSION_B = "Gm7 Am7 Bbmaj7 C Gm7 Am7 Bbmaj7 A7";

const char* const MELODY_A =
    "a4:6 d5:2 e5:4 f5:4 | d5:12 c5:4 | a4:6 c5:2 f5:4 e5:4 | g5:8 e5:4 c5:4 |"
    " f5:6 e5:2 d5:4 a5:4 | f5:8 d5:4 bb4:4 | d5:6 c5:2 bb4:4 g4:4 | e5:4 c#5:4 a4:8";
const char* const MELODY_B =
    "bb4:4 d5:4 f5:6 g5:2 | e5:12 c5:4 | d5:4 f5:4 a5:6 g5:2 | g5:8 e5:8 |"
    " f5:4 d5:4 bb4:6 d5:2 | c5:4 e5:4 a5:8 | a5:6 g5:2 f5:4 d5:4 | e5:8 c#5:4 e5:4";
const char* const STRINGS_B = "f4:16 e4:16 d4:16 e4:16 d4:16 c4:16 d4:8 f4:8 e4:16";

struct Band {
  MidiTrack pad{"Bowed pad"}, celesta{"Celesta"}, bass{"Fretless bass"}, flute{"Pan flute"}, strings{"Slow strings"},
      drums{"Brushes"};
  Voice pad_v{&pad, 0, 84}, celesta_v{&celesta, 1, 80}, bass_v{&bass, 2, 92}, flute_v{&flute, 3, 98},
      strings_v{&strings, 4, 80};
};

// Pads, the celesta's arpeggio and (after the intro) the bass over `count` bars.
void accompany(Band& band, int first_bar, const char* chords, const char* arpeggio, bool with_bass, int count = 8) {
  const auto symbols = progression(chords);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t at = bars(first_bar + i);
    // Two tones of the chord over the root the bass and celesta give: each pad note takes four
    // synthesizer voices and rings into the next bar, and there are 48 for the whole band.
    const std::vector<int> chord = chord_from(symbols[i], 50);
    const std::vector<int> pad{chord[1], chord[2]};
    band.pad_v.hold(at, bars(1) - 3 * MIDI_STEP, pad);  // its release fills the rest of the bar
    band.celesta_v.steps(at, chord_from(symbols[i], 69), arpeggio);
    if (with_bass)
      band.bass_v.steps(at, chord_from(symbols[i], 28), i == count - 1 ? "1-------3---2---" : "1-------3-----8-");
  }
}

void brushes(Band& band, int first_bar, int count, bool last_bar_open) {
  for (int b = first_bar; b < first_bar + count; ++b) {
    const bool open = last_bar_open && b == first_bar + count - 1;
    // Closed hats, not the ride: the ride's stroke rings for seconds on four synthesizer voices.
    drum_line(band.drums, bars(b), 1, CLOSED_HAT, open ? "x...x...x......." : "x...x...x...x...", 60);
    drum_line(band.drums, bars(b), 1, PEDAL_HAT, "..o...o...o...o.", 56);
    drum_line(band.drums, bars(b), 1, KICK, open ? "x..............." : "x.........x.....", 70);
    drum_line(band.drums, bars(b), 1, SIDE_STICK, open ? "....x..........." : "....x.......x...", 54);
  }
}

}  // namespace

std::string compose_title() {
  MidiTrack conductor("Title");
  conductor.tempo(0, TEMPO);
  conductor.time_signature(0, 4, 4);
  Band band;
  // A bowed-glass pad and a pan flute rather than the plainest pad and flute.
  setup_channel(band.pad, 0, 92, 112, 64, 100, 0.2);
  setup_channel(band.celesta, 1, 8, 106, 86, 110, 0.5);
  setup_channel(band.bass, 2, 35, 116, 60, 60);
  setup_channel(band.flute, 3, 75, 118, 50, 90);
  setup_channel(band.strings, 4, 49, 108, 78, 100, 0.4);
  setup_channel(band.drums, MIDI_DRUMS, 40, 100, 64, 70);

  // Intro: pads and a slow arpeggio, the sky before anything moves; the bass in its second half.
  accompany(band, 0, "Dm9 Bbmaj7 Gm7 A7", "1--3--5-4--3--2-", false, 4);
  band.bass_v.steps(bars(2), chord_from("Gm7", 28), "1-------3-----8-");
  band.bass_v.steps(bars(3), chord_from("A7", 28), "1-------3---2---");
  // The flute's theme over the bass, the brushes with it.
  accompany(band, 4, PROGRESSION_A, "1-2-3-4-5-4-3-2-", true);
  band.flute_v.melody(bars(4), MELODY_A);
  brushes(band, 4, 8, false);
  // Second theme, strings underneath, brushes enter.
  accompany(band, 12, PROGRESSION_B, "1-3-5-3-4-3-2-3-", true);
  band.flute_v.melody(bars(12), MELODY_B);
  band.strings_v.melody(bars(12), STRINGS_B);
  drum_line(band.drums, bars(12), 1, CRASH, "x...............", 60);
  brushes(band, 12, 8, false);
  // The theme again, strings doubling it an octave down.
  accompany(band, 20, PROGRESSION_A, "1-2-3-4-5-4-3-2-", true);
  band.flute_v.melody(bars(20), MELODY_A);
  Voice strings_low = band.strings_v;
  strings_low.transpose = -12;
  strings_low.melody(bars(20), MELODY_A);
  brushes(band, 20, 8, false);
  // The second theme handed to the strings, the flute answering an octave up.
  accompany(band, 28, PROGRESSION_B, "1-3-5-3-4-3-2-3-", true);
  band.strings_v.melody(bars(28), MELODY_B);
  Voice flute_high = band.flute_v;
  flute_high.transpose = 12;
  flute_high.melody(bars(28), STRINGS_B);
  brushes(band, 28, 8, false);
  // The theme once more; the last bar thins out into the intro.
  accompany(band, 36, PROGRESSION_A, "1-2-3-4-5-4-3-2-", true);
  band.flute_v.melody(bars(36), MELODY_A);
  brushes(band, 36, 8, true);

  return midi_file({conductor, band.pad, band.celesta, band.bass, band.flute, band.strings, band.drums}, bars(BARS));
}

}  // namespace nova::assets
