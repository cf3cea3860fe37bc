// "boss.mid": the fight in C minor over a Phrygian bass riff, 48 bars at 168 beats a minute
// (about 69 s); its last bars climb chromatically back to the opening C, which is already the
// riff at full weight, so the game's restart from the first tick never drops the fight's energy.
#include "music_pieces.h"
#include "music_score.h"

namespace nova::assets {

namespace {

constexpr double TEMPO = 168.0;
constexpr int BARS = 48;

const char* const RIFF_1 = "c2:1 c2 c3 c2 c2 eb3 c2 c2 db3:2 c2:1 c2 g2 c2 gb2 g2 |";
const char* const RIFF_2 = "c2:1 c2 c3 c2 c2 eb3 c2 c2 f3:2 eb3 db3 bb2 |";
const char* const CLIMB = "g2:2 ab2 a2 bb2 b2:8 |";

const char* const THEME =
    "c5:4 eb5 g5 ab5 | g5:6 f5:2 eb5:4 db5 | c5:4 eb5 g5 c6 | b5:8 g5 |"
    " ab5:4 g5 f5 eb5 | f5:4 eb5 db5 c5 | db5:6 eb5:2 f5:4 g5 | d5:8 b4 |";
const char* const SECOND_THEME =
    "c6:8 eb6 | d6:8 bb5 | db6:8 bb5:4 gb5 | c6:12 a5:4 |"
    " ab5:4 c6 eb6 ab6 | g6:8 f6:4 d6 | f6:8 ab5:4 db6 | d6:8 b5 |";
const char* const SECOND_CHORDS = "Ab Bb Gb F Ab Bb Db G";
const char* const HEAVY_CHORDS = "Cm Db Cm Bdim Cm Db Ab G";

struct Band {
  MidiTrack bass{"Synth bass"}, guitar{"Distortion guitar"}, choir{"Choir"}, brass{"Brass section"}, strings{"Strings"},
      hits{"Orchestra hit"}, timpani{"Timpani"}, lead{"Saw lead"}, drums{"Power kit"};
  Voice bass_v{&bass, 0, 100}, guitar_v{&guitar, 1, 80}, choir_v{&choir, 2, 70}, brass_v{&brass, 3, 104},
      strings_v{&strings, 4, 66}, hits_v{&hits, 5, 96}, timpani_v{&timpani, 6, 100}, lead_v{&lead, 7, 94};
};

Voice shifted(const Voice& v, int semitones) {
  Voice out = v;
  out.transpose += semitones;
  return out;
}

// The riff on bass and guitar (the guitar doubles it an octave up); `root` moves it from C.
void riff(Band& band, int bar, const char* notes, int root) {
  shifted(band.bass_v, root).melody(bars(bar), notes);
  shifted(band.guitar_v, root + 12).melody(bars(bar), notes);
}

// Two tones of a chord for the sustained parts: every held note keeps its synthesizer voices
// through a long release, and the bass and guitar already sound the root.
std::vector<int> dyad(const std::string& symbol, int lowest) {
  const std::vector<int> c = chord_from(symbol, lowest);
  return {c[1], c[2]};
}

// The kit's cymbals ring for seconds whatever the note length and hold two voices each stroke:
// the shaker and closed hats keep time, and one crash opens each section.
void section_cymbals(Band& band, int bar) { drum_line(band.drums, bars(bar), 1, CRASH, "X...............", 90); }

// Eight bars of the riff, the last one on G so it turns back to C.
void riff_section(Band& band, int bar) {
  for (int i = 0; i < 8; ++i) {
    const bool last = i == 7;
    riff(band, bar + i, i % 2 == 0 ? RIFF_1 : RIFF_2, last ? -5 : 0);
    band.strings_v.steps(bars(bar + i), chord_from(last ? "G" : "Cm", 60), "1---2---3---2---");
  }
  drum_line(band.drums, bars(bar), 8, KICK, "x.x...x.x.x...x.", 100);
  drum_line(band.drums, bars(bar), 8, SNARE, "....x.......x...", 100);
  drum_line(band.drums, bars(bar), 8, SHAKER, "xoxoxoxoxoxoxoxo", 76);
  section_cymbals(band, bar);
}

// The opening: the riff and the beat from the first tick, the orchestra's hits and the choir on
// top, and a roll that throws it into the first riff section.
void intro(Band& band) {
  for (int i = 0; i < 4; ++i) {
    riff(band, i, i % 2 == 0 ? RIFF_1 : RIFF_2, 0);
    band.hits_v.steps(bars(i), dyad("Cm", 60), "X.........x.....");
    if (i % 2 == 0) band.timpani_v.steps(bars(i), {note_key("c2")}, "X...............");
  }
  band.choir_v.hold(0, bars(4), dyad("Cm", 60));
  drum_line(band.drums, bars(0), 4, KICK, "x.x...x.x.x...x.", 100);
  drum_line(band.drums, bars(0), 3, SNARE, "....x.......x...", 100);
  drum_line(band.drums, bars(0), 4, SHAKER, "oxoxoxoxoxoxoxox", 70);
  drum_line(band.drums, bars(3), 1, SNARE, "..........x.x.xX", 92);
}

void second_theme(Band& band, int bar) {
  const auto symbols = progression(SECOND_CHORDS);
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t at = bars(bar + i);
    band.bass_v.steps(at, chord_from(symbols[i], 28), "1-1-1-1-1-1-1-1-");
    band.guitar_v.steps(at, {chord_from(symbols[i], 40)[0], chord_from(symbols[i], 40)[0] + 7}, "x-----..x---x-..");
    band.choir_v.hold(at, bars(1) - 4 * MIDI_STEP, dyad(symbols[i], 55));  // released before the next chord
    band.strings_v.steps(at, chord_from(symbols[i], 67), "1-------3-------");
  }
  band.lead_v.melody(bars(bar), SECOND_THEME);
  drum_line(band.drums, bars(bar), 8, KICK, "x...x...x...x...", 96);
  drum_line(band.drums, bars(bar), 8, SNARE, "....x.......x...", 104);
  drum_line(band.drums, bars(bar), 8, CLOSED_HAT, "..x...x...x...x.", 70);
  drum_line(band.drums, bars(bar), 8, SHAKER, "x.x.x.x.x.x.x.x.", 66);
  section_cymbals(band, bar);
}

void heavy(Band& band, int bar) {
  const auto symbols = progression(HEAVY_CHORDS);
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t at = bars(bar + i);
    const auto low = chord_from(symbols[i], 40);
    const int root = low[0];
    band.bass_v.steps(at, {root - 12}, "1-----1-1-------");
    band.guitar_v.steps(at, {root, low[2]}, "X-----x-x-------");  // the diminished fifth too
    band.choir_v.hold(at, bars(1), dyad(symbols[i], 55));
    band.hits_v.steps(at, dyad(symbols[i], 60), "X.....X.........");
    if (i % 2 == 0) band.timpani_v.steps(at, {root - 12}, "x...............");
  }
  drum_line(band.drums, bars(bar), 8, KICK, "x.....x.x.......", 108);
  drum_line(band.drums, bars(bar), 8, SNARE, "........X.......", 104);
  drum_line(band.drums, bars(bar), 8, CLOSED_HAT, "x...x...x...x...", 72);
  section_cymbals(band, bar);
  drum_line(band.drums, bars(bar + 7), 1, HIGH_TOM, "........x.......", 96);
  drum_line(band.drums, bars(bar + 7), 1, FLOOR_TOM, "............x..X", 100);
}

// G under everything, then the bass climbs G, Ab, A, Bb, B into the C of the intro.
void turnaround(Band& band, int bar) {
  for (int i = 0; i < 3; ++i) riff(band, bar + i, i % 2 == 0 ? RIFF_1 : RIFF_2, -5);
  riff(band, bar + 3, CLIMB, 0);
  band.choir_v.hold(bars(bar), bars(3), dyad("G", 55));
  band.brass_v.melody(bars(bar), "b4+d5:16 | c5+eb5:16 | b4+d5:16 | d5+f5:16 |");
  drum_line(band.drums, bars(bar), 4, KICK, "x.x...x.x.x...x.", 100);
  drum_line(band.drums, bars(bar), 3, SNARE, "....x.......x...", 100);
  drum_line(band.drums, bars(bar), 3, SHAKER, "oxoxoxoxoxoxoxox", 70);
  drum_line(band.drums, bars(bar + 3), 1, SNARE, "..........x.x.xX", 96);
}

}  // namespace

std::string compose_boss() {
  MidiTrack conductor("Boss");
  conductor.tempo(0, TEMPO);
  conductor.time_signature(0, 4, 4);
  Band band;
  // Release tails shortened where they pile up (the soundfont's strings, choir and timpani ring
  // for seconds), so the whole piece fits the synthesizer's 48 voices.
  setup_channel(band.bass, 0, 38, 114, 64, 30, 0.3);
  setup_channel(band.guitar, 1, 30, 78, 36, 40, 0.25);
  setup_channel(band.choir, 2, 52, 84, 80, 100, 0.2);
  setup_channel(band.brass, 3, 61, 118, 88, 70, 0.4);
  setup_channel(band.strings, 4, 48, 78, 100, 80, 0.25);
  setup_channel(band.hits, 5, 55, 88, 64, 80, 0.3);
  setup_channel(band.timpani, 6, 47, 100, 56, 80, 0.3);
  setup_channel(band.lead, 7, 84, 92, 70, 70, 0.5);  // the charang lead, a plucked edge
  setup_channel(band.drums, MIDI_DRUMS, 16, 120, 64, 40);

  intro(band);             // bars 0-3
  riff_section(band, 4);   // 4-11
  riff_section(band, 12);  // 12-19, with the theme
  band.brass_v.melody(bars(12), THEME);
  second_theme(band, 20);  // 20-27
  heavy(band, 28);         // 28-35
  riff_section(band, 36);  // 36-43, the theme on lead and brass
  band.lead_v.melody(bars(36), THEME);

  turnaround(band, 44);  // 44-47

  return midi_file({conductor, band.bass, band.guitar, band.choir, band.brass, band.strings, band.hits, band.timpani,
                    band.lead, band.drums},
                   bars(BARS));
}

}  // namespace nova::assets
