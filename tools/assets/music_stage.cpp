// "sht.mid": the driving stage piece in E minor, 164 bars at 150 beats a minute (4 min 22 s). The
// boss phase takes over at StageClock 41151, 257 s into the stage at the slowest 160 frames a
// second, so the piece never restarts inside the stage: its last sections are written for the
// last wave (from about 218 s) and the scene before the boss (from 225 s). Should it loop (a
// faster frame rate does not shorten the music, a skipped scene ends it early), the held ending
// runs straight back into the opening.
#include "music_pieces.h"
#include "music_score.h"

namespace nova::assets {

namespace {

constexpr double TEMPO = 150.0;
constexpr int BARS = 164;

const char* const VERSE = "Em C D Em Em C Am B";
const char* const CHORUS = "C D Bm Em C D B B";
const char* const BRIDGE = "Am Bm C D Am Bm C D";
const char* const BREAKDOWN = "Em Em C C D D B B";
const char* const CODA = "C D Em Em C D B B";  // ends on B, the way back into the opening's E minor

const char* const VERSE_LEAD =
    "e5:3 e5:3 g5:2 b5:4 a5:2 g5:2 | e5:6 g5:2 c6:4 b5:4 | a5:3 a5:3 f#5:2 d5:4 e5:2 f#5:2 | g5:8 e5:8 |"
    " e5:3 e5:3 g5:2 b5:4 d6:2 b5:2 | c6:6 b5:2 g5:4 e5:4 | a5:4 c6:4 b5:4 a5:2 g5:2 | f#5:8 d#5:4 b4:4 |";
const char* const CHORUS_LEAD =
    "g5:4 e5:2 g5:2 c6:6 b5:2 | a5:4 f#5:2 a5:2 d6:6 c6:2 | b5:4 f#5:4 d6:4 b5:4 | e6:12 d6:2 b5:2 |"
    " c6:4 b5:2 a5:2 g5:4 e5:4 | f#5:4 a5:4 d6:4 f#6:4 | d#6:8 b5:4 f#5:4 | d#6:4 e6:2 f#6:2 b5:8 |";
const char* const BRIDGE_LEAD =
    "e5:8 a5:8 | f#5:8 b5:8 | g5:8 c6:4 b5:4 | a5:16 |"
    " c6:8 b5:4 a5:4 | d6:8 b5:8 | e6:8 d6:4 c6:4 | d6:12 f#5:4 |";
const char* const SOLO =
    "e5:2 f#5 g5 b5 e6:4 d6:2 b5 | c6:2 b5 g5 e5 g5:4 c6 | d6:2 c6 a5 f#5 d5 f#5 a5 d6 | b5:8 g5:4 e5 |"
    " e6:2 d6 b5 g5 e6 d6 b5 g5 | c6:4 e6 g6 e6 | a6:2 g6 e6 c6 a5 c6 e6 a6 | f#6:4 d#6 b5 f#5 |";
const char* const CODA_LEAD = "e6:16 | f#6:16 | g6:16 | e6:16 | e6:16 | f#6:16 | d#6:16 | b5:8 f#5:8 |";

struct Band {
  MidiTrack bass{"Synth bass 2"}, guitar{"Distortion guitar"}, lead{"Resonant saw lead"}, strings{"Synth strings 2"},
      arp{"Filtered square arpeggio"}, brass{"Synth brass 2"}, solo{"Overdriven guitar"}, drums{"Power kit"};
  Voice bass_v{&bass, 0, 96}, guitar_v{&guitar, 1, 78}, lead_v{&lead, 2, 92}, strings_v{&strings, 3, 64},
      arp_v{&arp, 4, 58}, brass_v{&brass, 5, 82}, solo_v{&solo, 6, 96};
};

Voice shifted(const Voice& v, int semitones) {
  Voice out = v;
  out.transpose += semitones;
  return out;
}

// Root and fifth: the guitar's power chord of a chord symbol (the octave would only double the
// synthesizer's voices).
std::vector<int> power_chord(const std::string& symbol) {
  const int root = chord_from(symbol, 40).front();
  return {root, root + 7};
}

// Two tones of a chord for the sustained strings: the third and the fifth over the root the bass
// already plays; every held note keeps a voice through its long release.
std::vector<int> pad_tones(const std::string& symbol, int lowest) {
  const std::vector<int> c = chord_from(symbol, lowest);
  return {c[1], c[2]};
}

// Eight bars of bass, guitar, and optionally strings and arpeggio over a progression.
struct Backing {
  const char* bass = nullptr;
  const char* guitar = nullptr;
  const char* arp = nullptr;
  bool strings = false;
};

void back(Band& band, int first_bar, const char* chords, const Backing& b, int shift = 0) {
  const auto symbols = progression(chords);
  for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
    const std::uint32_t at = bars(first_bar + i);
    if (b.bass) shifted(band.bass_v, shift).steps(at, chord_from(symbols[i], 28), b.bass);
    if (b.guitar) shifted(band.guitar_v, shift).steps(at, power_chord(symbols[i]), b.guitar);
    if (b.arp) shifted(band.arp_v, shift).steps(at, chord_from(symbols[i], 64), b.arp);
    if (b.strings) shifted(band.strings_v, shift).hold(at, bars(1), pad_tones(symbols[i], 52));
  }
}

void rock_beat(Band& band, int first_bar, int count) {
  drum_line(band.drums, bars(first_bar), count, KICK, "x.....x.x.....x.", 100);
  drum_line(band.drums, bars(first_bar), count, SNARE, "....x.......x...", 96);
  drum_line(band.drums, bars(first_bar), count, CLOSED_HAT, "x...x...x...x...", 70);
  drum_line(band.drums, bars(first_bar), count, SHAKER, "..x...x...x...x.", 60);
}

// The kit's cymbals ring for seconds whatever the note length, and each ringing stroke holds two
// synthesizer voices: so closed hats and shakers keep time, and the crash marks sections only.
void four_on_floor(Band& band, int first_bar, int count) {
  drum_line(band.drums, bars(first_bar), count, KICK, "x...x...x...x...", 104);
  drum_line(band.drums, bars(first_bar), count, SNARE, "....x.......x...", 100);
  drum_line(band.drums, bars(first_bar), count, CLOSED_HAT, "..x...x...x...x.", 66);
  drum_line(band.drums, bars(first_bar), count, SHAKER, "x.x.x.x.x.x.x.x.", 58);
}

void half_time(Band& band, int first_bar, int count) {
  drum_line(band.drums, bars(first_bar), count, KICK, "x.........x.....", 96);
  drum_line(band.drums, bars(first_bar), count, SNARE, "........x.......", 96);
  drum_line(band.drums, bars(first_bar), count, CLOSED_HAT, "x...x...x...x...", 60);
  drum_line(band.drums, bars(first_bar), count, SHAKER, "..x...x...x...x.", 56);
}

// Replaces nothing: the fill is laid over the last bar of a section on top of its beat.
void fill(Band& band, int bar) {
  drum_line(band.drums, bars(bar), 1, SNARE, "........o...x.X.", 96);
  drum_line(band.drums, bars(bar), 1, FLOOR_TOM, "..........x.....", 96);
}

// A section's first beat: the splash, whose ring is a third of the crash's.
void crash(Band& band, int bar) { drum_line(band.drums, bars(bar), 1, SPLASH, "X...............", 96); }

// The opening is already the groove: bass, guitar, arpeggio and the beat from the first tick, so
// the loop from the coda lands on a full band.
void intro(Band& band) {
  back(band, 0, "Em Em C C Em Em C B", {"1-1-1-1-1-1-1-1-", "x.x.x.xxx.x.x.xx", "1234543212345432", false});
  rock_beat(band, 0, 8);
  crash(band, 0);
  fill(band, 7);
}

void verse(Band& band, int bar) {
  for (int pass = 0; pass < 2; ++pass) {
    const int at = bar + 8 * pass;
    back(band, at, VERSE, {"1-1-1-1-8-1-1-1-", "x.x.x.xxx.x.x.xx", nullptr, pass == 1});
    band.lead_v.melody(bars(at), VERSE_LEAD);
    rock_beat(band, at, 8);
    crash(band, at);
  }
  fill(band, bar + 15);
}

void chorus(Band& band, int bar, int shift) {
  for (int pass = 0; pass < 2; ++pass) {
    const int at = bar + 8 * pass;
    // The brass stabs carry the harmony here; strings under them would only take voices.
    back(band, at, CHORUS, {"1-8-1-8-1-8-1-8-", "x-----.-x-----.-", nullptr, false}, shift);
    const auto symbols = progression(CHORUS);
    for (int i = 0; i < 8; ++i) {
      shifted(band.brass_v, shift).steps(bars(at + i), pad_tones(symbols[i], 55), "X-....X-....x-..");
    }
    // The second pass hands the tune to the overdriven guitar instead of doubling it.
    shifted(pass == 0 ? band.lead_v : band.solo_v, pass == 0 ? shift : shift - 12).melody(bars(at), CHORUS_LEAD);
    four_on_floor(band, at, 8);
    crash(band, at);
  }
  fill(band, bar + 15);
}

void bridge(Band& band, int bar) {
  back(band, bar, BRIDGE, {"1-------1---3---", "x---------------", "1234543212345432", true});
  band.lead_v.melody(bars(bar), BRIDGE_LEAD);
  half_time(band, bar, 8);
  crash(band, bar);
  back(band, bar + 8, BRIDGE, {"1-1-1-1-1-1-1-1-", "x.x.x.x.x.x.x.x.", "1234543212345432", true});
  rock_beat(band, bar + 8, 8);
  fill(band, bar + 15);
}

void solo(Band& band, int bar) {
  for (int pass = 0; pass < 2; ++pass) {
    const int at = bar + 8 * pass;
    back(band, at, VERSE, {"1-1-8-1-1-1-8-1-", "x.x.x.xxx.x.x.xx", nullptr, pass == 1});
    (pass == 0 ? band.solo_v : band.lead_v).melody(bars(at), SOLO);
    drum_line(band.drums, bars(at), 8, KICK, "x.x...x.x.x...x.", 100);
    drum_line(band.drums, bars(at), 8, SNARE, "....x.......x...", 96);
    drum_line(band.drums, bars(at), 8, CLOSED_HAT, "x...x...x...x...", 66);
    drum_line(band.drums, bars(at), 8, SHAKER, "..x...x...x...x.", 60);
    crash(band, at);
  }
}

// The band steps back to a half-time pulse under the arpeggio, then builds with a roll into the
// last verse; it stays within a few decibels of the body, so gunfire does not bury it.
void breakdown(Band& band, int bar) {
  back(band, bar, BREAKDOWN, {"1-------1---3---", nullptr, "1234543212345432", true});
  shifted(band.lead_v, -12).melody(bars(bar), "e5:16 | e5:8 g5:8 | c6:16 | b5:8 g5:8 |");
  half_time(band, bar, 4);
  back(band, bar + 4, "D D B B", {"1-1-1-1-1-1-1-1-", "x-----..x-----..", nullptr, false});
  drum_line(band.drums, bars(bar + 4), 4, KICK, "x...x...x...x...", 100);
  drum_line(band.drums, bars(bar + 4), 2, SHAKER, "x.x.x.x.x.x.x.x.", 64);
  drum_line(band.drums, bars(bar + 6), 1, SNARE, "x.x.x.x.x.x.x.x.", 76);
  drum_line(band.drums, bars(bar + 7), 1, SNARE, "o...o...x.x.x.XX", 92);
}

void coda(Band& band, int bar) {
  back(band, bar, CODA, {"1-8-1-8-1-8-1-8-", "x-------x-------", "1234543212345432", false});
  band.lead_v.melody(bars(bar), CODA_LEAD);
  four_on_floor(band, bar, 8);
  crash(band, bar);
  fill(band, bar + 7);
}

// The last wave: the chorus' harmony a whole tone up under a climbing arpeggio, brass stabs on
// every beat and the kick doubled, the densest eight bars of the piece.
void last_wave(Band& band, int bar) {
  back(band, bar, CHORUS, {"1-1-1-1-1-1-1-1-", "x-----.-x-----.-", "1-2-3-4-5-4-3-2-", false}, 2);
  const auto symbols = progression(CHORUS);
  for (int i = 0; i < 8; ++i)
    shifted(band.brass_v, 2).steps(bars(bar + i), pad_tones(symbols[i], 55), "X-....X-....x-..");
  shifted(band.lead_v, 2).melody(bars(bar), CODA_LEAD);
  drum_line(band.drums, bars(bar), 8, KICK, "x.x.x.x.x.x.x.x.", 104);
  drum_line(band.drums, bars(bar), 8, SNARE, "....x.......x...", 100);
  drum_line(band.drums, bars(bar), 7, CLOSED_HAT, "x.x.x.x.x.x.x.x.", 66);
  fill(band, bar + 7);  // no splash: the coda's fill still rings into the first beat
}

// The scene before the boss: the band drops to a pulse over a held E pedal, the strings rise bar
// by bar and the arpeggio keeps the time, tense rather than calm; the last four bars build with
// the snare into the held ending.
void approach(Band& band, int bar) {
  back(band, bar, "Em Em C C Am Am B B", {"1-------1-------", nullptr, "1-3-5-3-1-3-5-3-", true});
  back(band, bar + 8, "Em Em C C Am Am B B", {"1---1---1---1---", "x-------x-------", "1234543212345432", false});
  band.lead_v.melody(bars(bar + 8), "e5:16 | g5:16 | e5:8 c6:8 | a5:16 | c6:16 | e6:16 | d#6:16 | f#6:16 |");
  half_time(band, bar, 8);
  drum_line(band.drums, bars(bar + 8), 6, KICK, "x...x...x...x...", 100);
  drum_line(band.drums, bars(bar + 8), 6, SNARE, "....x.......x...", 92);
  drum_line(band.drums, bars(bar + 8), 6, CLOSED_HAT, "x.x.x.x.x.x.x.x.", 62);
  drum_line(band.drums, bars(bar + 14), 1, SNARE, "x.x.x.x.x.x.x.x.", 80);
  drum_line(band.drums, bars(bar + 15), 1, SNARE, "x...x...x.x.x.x.", 92);
  drum_line(band.drums, bars(bar + 14), 2, KICK, "x.......x.......", 100);
  crash(band, bar);
  crash(band, bar + 8);
}

// Held on the dominant while the boss arrives; should the piece loop, B leads back into the
// opening's E minor.
void held_ending(Band& band, int bar) {
  back(band, bar, "B B B B", {"1-1-1-1-1-1-1-1-", "x-------x-------", "1234543212345432", false});
  band.lead_v.melody(bars(bar), "f#6:16 | d#6:16 | b5:16 | f#5:16 |");
  four_on_floor(band, bar, 4);
  fill(band, bar + 3);
}

}  // namespace

std::string compose_stage() {
  MidiTrack conductor("Stage");
  conductor.tempo(0, TEMPO);
  conductor.time_signature(0, 4, 4);
  Band band;
  // Release tails shortened where they pile up: the kit's long cymbal and hat rings, the pads.
  // Beyond the plain General MIDI set: the second synth bass, strings and brass, and the saw lead
  // and the square arpeggio through resonant filters.
  setup_channel(band.bass, 0, 39, 86, 64, 30, 0.35);
  setup_channel(band.guitar, 1, 30, 84, 40, 40, 0.25);
  setup_channel(band.lead, 2, 81, 92, 70, 70, 0.5);
  shape_filter(band.lead, 2, -900, 60);
  setup_channel(band.strings, 3, 51, 70, 90, 90, 0.3);
  setup_channel(band.arp, 4, 80, 62, 30, 80, 0.35);
  shape_filter(band.arp, 4, -1500, 50);
  setup_channel(band.brass, 5, 63, 70, 84, 60, 0.35);
  setup_channel(band.solo, 6, 29, 92, 54, 60, 0.5);
  setup_channel(band.drums, MIDI_DRUMS, 16, 110, 64, 40, 0.25);

  intro(band);             // bars 0-7
  verse(band, 8);          // 8-23
  chorus(band, 24, 0);     // 24-39
  bridge(band, 40);        // 40-55
  solo(band, 56);          // 56-71
  breakdown(band, 72);     // 72-79
  verse(band, 80);         // 80-95
  chorus(band, 96, 0);     // 96-111
  chorus(band, 112, 2);    // 112-127, a whole tone up
  coda(band, 128);         // 128-135
  last_wave(band, 136);    // 136-143, the last wave
  approach(band, 144);     // 144-159, the scene before the boss
  held_ending(band, 160);  // 160-163, the boss arrives in bar 160

  return midi_file(
      {conductor, band.bass, band.guitar, band.lead, band.strings, band.arp, band.brass, band.solo, band.drums},
      bars(BARS));
}

}  // namespace nova::assets
