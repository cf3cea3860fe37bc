// The pattern notation the three pieces are written in: note names, chord symbols, step patterns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "music_midi.h"

namespace nova::assets {

// "c4" is 60, "f#3" 54, "bb5" 82.
int note_key(const std::string& name);

// Chord tones from the root upward, the root in `octave`: "Em" -> E G B, "Cmaj7", "A7sus4",
// "E5" (root and fifth), "Bdim", "Dm9", "C/E" (the bass note below the chord).
std::vector<int> chord_tones(const std::string& symbol, int octave);

// The same chord with its root placed in lowest .. lowest + 11, so a progression stays in one register.
std::vector<int> chord_from(const std::string& symbol, int lowest);

// Chord symbols separated by blanks, one per bar.
std::vector<std::string> progression(const std::string& symbols);

// The velocity of a note played at `tick`, shaped by where it falls in its bar, so that no line
// plays one fixed velocity.
int metric_velocity(int velocity, std::uint32_t tick);

// One instrument on one channel of a track, with a per-instrument velocity and transposition.
struct Voice {
  MidiTrack* track;
  int channel;
  int velocity;
  int transpose = 0;

  // Blank-separated tokens "key:steps", chords "c4+e4+g4:8", rests "r:4"; a token without
  // ":steps" keeps the previous length; "!" after a token accents it; "|" is a bar line, checked
  // to fall on a bar. Returns the end tick.
  std::uint32_t melody(std::uint32_t start, const std::string& notes) const;

  // One char per sixteenth over a chord: '1'..'7' its tones counted upward (past the top they
  // repeat an octave higher), '8' the root an octave up, '0' an octave down, 'x' the whole
  // chord, '-' holds the previous note, '.' is silence. Upper-case 'X' is accented.
  void steps(std::uint32_t start, const std::vector<int>& chord, const std::string& pattern) const;

  // The chord held for `length` ticks.
  void hold(std::uint32_t start, std::uint32_t length, const std::vector<int>& chord) const;
};

// One char per sixteenth for one drum key: 'x' hit, 'X' accent, 'o' ghost note, '.' nothing.
// The pattern repeats to fill `bars` bars.
void drum_line(MidiTrack& track, std::uint32_t start, int bars, int key, const std::string& pattern, int velocity);

// General MIDI drum keys.
enum DrumKey {
  KICK = 36,
  SIDE_STICK = 37,
  SNARE = 38,
  CLAP = 39,
  SNARE_2 = 40,
  FLOOR_TOM = 41,
  CLOSED_HAT = 42,
  LOW_TOM = 45,
  PEDAL_HAT = 44,
  OPEN_HAT = 46,
  MID_TOM = 47,
  HIGH_TOM = 50,
  CRASH = 49,
  RIDE = 51,
  CHINA = 52,
  RIDE_BELL = 53,
  TAMBOURINE = 54,
  SPLASH = 55,
  CRASH_2 = 57,
  SHAKER = 70,
};

// Channel set-up at tick 0: program (the kit on the drum channel), volume, pan, reverb send, and
// the length of the notes' release tails as a factor of the soundfont's own (a SoundFont
// generator NRPN: every voice still ringing out counts against the synthesizer's voice cap).
void setup_channel(MidiTrack& track, int channel, int program, int volume, int pan, int reverb, double release = 1.0);
// Colours a program beyond its plain General MIDI sound: the lowpass cutoff moved by cents and
// its resonance raised by centibels (a synthesizer without these controls ignores them).
void shape_filter(MidiTrack& track, int channel, int cutoff_cents, int resonance_cb);

// Bars to ticks.
constexpr std::uint32_t bars(int n) { return static_cast<std::uint32_t>(n) * MIDI_BAR; }

}  // namespace nova::assets
