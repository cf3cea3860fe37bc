// The pattern notation the three pieces are written in: note names, chord symbols, step patterns.
#include "music_score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace nova::assets {

namespace {

int pitch_class(char letter) {
  constexpr int FROM_A[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  const int index = std::tolower(static_cast<unsigned char>(letter)) - 'a';
  if (index < 0 || index > 6) throw std::invalid_argument(std::string("not a note letter: ") + letter);
  return FROM_A[index];
}

// Reads a letter and its accidentals from `s` at `pos`; returns the pitch class (may be -1 or 12).
// No chord quality begins with 'b', so a 'b' after the letter is always a flat.
int read_pitch(const std::string& s, std::size_t& pos) {
  int pc = pitch_class(s.at(pos++));
  while (pos < s.size() && (s[pos] == '#' || s[pos] == 'b')) pc += s[pos++] == '#' ? 1 : -1;
  return pc;
}

struct Quality {
  const char* suffix;
  std::vector<int> intervals;
};

// Longest suffixes first, so "m7" is not read as "m".
const std::vector<Quality>& qualities() {
  static const std::vector<Quality> table = {
      {"maj9", {0, 4, 7, 11, 14}},
      {"maj7", {0, 4, 7, 11}},
      {"7sus4", {0, 5, 7, 10}},
      {"sus4", {0, 5, 7}},
      {"sus2", {0, 2, 7}},
      {"add9", {0, 4, 7, 14}},
      {"m7b5", {0, 3, 6, 10}},
      {"dim", {0, 3, 6}},
      {"aug", {0, 4, 8}},
      {"m9", {0, 3, 7, 10, 14}},
      {"m7", {0, 3, 7, 10}},
      {"7b9", {0, 4, 7, 10, 13}},
      {"m", {0, 3, 7}},
      {"7", {0, 4, 7, 10}},
      {"5", {0, 7, 12}},
      {"", {0, 4, 7}},
  };
  return table;
}

}  // namespace

int metric_velocity(int velocity, std::uint32_t tick) {
  // Strong on the one, then the three, lighter on two and four, lightest between the beats.
  constexpr int ACCENT[16] = {8, -7, -3, -7, 3, -7, -3, -7, 5, -7, -3, -7, 3, -7, -3, -7};
  const int step = static_cast<int>((tick % MIDI_BAR) / MIDI_STEP);
  return std::clamp(velocity + ACCENT[step], 1, 127);
}

int note_key(const std::string& name) {
  std::size_t pos = 0;
  const int pc = pitch_class(name.at(pos++));
  int shift = 0;
  while (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) shift += name[pos++] == '#' ? 1 : -1;
  const int octave = std::stoi(name.substr(pos));
  return 12 * (octave + 1) + pc + shift;
}

std::vector<int> chord_tones(const std::string& symbol, int octave) {
  const std::size_t slash = symbol.find('/');
  const std::string main = symbol.substr(0, slash);
  std::size_t pos = 0;
  const int root = 12 * (octave + 1) + read_pitch(main, pos);
  const std::string suffix = main.substr(pos);
  std::vector<int> tones;
  for (const Quality& q : qualities()) {
    if (suffix != q.suffix) continue;
    for (int i : q.intervals) tones.push_back(root + i);
    break;
  }
  if (tones.empty()) throw std::invalid_argument("unknown chord: " + symbol);
  if (slash != std::string::npos) {
    std::size_t bpos = 0;
    int bass = 12 * (octave + 1) + read_pitch(symbol.substr(slash + 1), bpos);
    while (bass >= root) bass -= 12;
    tones.insert(tones.begin(), bass);
  }
  return tones;
}

std::vector<int> chord_from(const std::string& symbol, int lowest) {
  std::vector<int> tones = chord_tones(symbol, 4);
  const std::size_t root = symbol.find('/') == std::string::npos ? 0 : 1;
  while (tones[root] < lowest)
    for (int& t : tones) t += 12;
  while (tones[root] >= lowest + 12)
    for (int& t : tones) t -= 12;
  return tones;
}

std::vector<std::string> progression(const std::string& symbols) {
  std::istringstream in(symbols);
  std::vector<std::string> out;
  for (std::string s; in >> s;) out.push_back(s);
  return out;
}

std::uint32_t Voice::melody(std::uint32_t start, const std::string& notes) const {
  std::istringstream in(notes);
  std::uint32_t tick = start;
  int length = 4;
  for (std::string token; in >> token;) {
    if (token == "|") {
      // A bar line: catches a bar whose note lengths do not add up.
      if ((tick - start) % MIDI_BAR != 0) throw std::logic_error("melody bar is not 16 steps long: " + notes);
      continue;
    }
    bool accent = false;
    if (token.back() == '!') {
      accent = true;
      token.pop_back();
    }
    const std::size_t colon = token.find(':');
    if (colon != std::string::npos) length = std::stoi(token.substr(colon + 1));
    const std::string pitches = token.substr(0, colon);
    const auto ticks = static_cast<std::uint32_t>(length * MIDI_STEP);
    if (pitches != "r") {
      std::istringstream parts(pitches);
      for (std::string p; std::getline(parts, p, '+');) {
        // Legato: each note lasts to the next, less a breath so repeated keys re-strike.
        track->note(tick, ticks - MIDI_STEP / 8, channel, note_key(p) + transpose,
                    metric_velocity(accent ? velocity + 18 : velocity, tick));
      }
    }
    tick += ticks;
  }
  return tick;
}

void Voice::steps(std::uint32_t start, const std::vector<int>& chord, const std::string& pattern) const {
  const int n = static_cast<int>(chord.size());
  std::vector<int> sounding;
  std::uint32_t began = 0;
  int vel = velocity;
  auto flush = [&](std::uint32_t until) {
    for (int key : sounding) track->note(began, until - began, channel, key + transpose, vel);
    sounding.clear();
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::uint32_t tick = start + static_cast<std::uint32_t>(i) * MIDI_STEP;
    const char c = pattern[i];
    if (c == '-') continue;
    flush(tick);
    if (c == '.') continue;
    began = tick;
    vel = metric_velocity(velocity, tick);
    if (c == 'x' || c == 'X') {
      sounding = chord;
      if (c == 'X') vel = metric_velocity(velocity + 18, tick);
    } else if (c == '8') {
      sounding = {chord[0] + 12};
    } else if (c == '0') {
      sounding = {chord[0] - 12};
    } else if (c >= '1' && c <= '7') {
      const int k = c - '1';
      sounding = {chord[k % n] + 12 * (k / n)};
    } else {
      throw std::invalid_argument(std::string("bad step: ") + c);
    }
  }
  flush(start + static_cast<std::uint32_t>(pattern.size()) * MIDI_STEP);
}

void Voice::hold(std::uint32_t start, std::uint32_t length, const std::vector<int>& chord) const {
  for (int key : chord) track->note(start, length, channel, key + transpose, metric_velocity(velocity, start));
}

void drum_line(MidiTrack& track, std::uint32_t start, int bar_count, int key, const std::string& pattern,
               int velocity) {
  const std::size_t total = static_cast<std::size_t>(bar_count) * 16;
  for (std::size_t i = 0; i < total; ++i) {
    const char c = pattern[i % pattern.size()];
    if (c == '.') continue;
    const std::uint32_t tick = start + static_cast<std::uint32_t>(i) * MIDI_STEP;
    const int vel = c == 'X' ? velocity + 20 : c == 'o' ? velocity / 2 : velocity;
    track.note(tick, MIDI_STEP / 2, MIDI_DRUMS, key, metric_velocity(vel, tick));
  }
}

void setup_channel(MidiTrack& track, int channel, int program, int volume, int pan, int reverb, double release) {
  track.program(0, channel, program);  // on the drum channel this picks the kit
  track.control(0, channel, 7, volume);
  track.control(0, channel, 10, pan);
  track.control(0, channel, 91, reverb);
  // NRPN 120/38 is the volume envelope's release, an offset in steps of 2 timecents around 8192;
  // sent for every channel, so a piece never inherits the previous piece's setting.
  const int cents = static_cast<int>(std::lround(1200.0 * std::log2(std::clamp(release, 0.01, 100.0))));
  const int data = std::clamp(8192 + cents / 2, 0, 16383);
  track.control(0, channel, 99, 120);
  track.control(0, channel, 98, 38);
  track.control(0, channel, 38, data & 127);
  track.control(0, channel, 6, data >> 7);
}

void shape_filter(MidiTrack& track, int channel, int cutoff_cents, int resonance_cb) {
  // NRPN 120/8 moves the lowpass cutoff in steps of 2 cents, 120/9 its resonance in centibels.
  const std::pair<int, int> gens[] = {{8, cutoff_cents / 2}, {9, resonance_cb}};
  for (const auto& [gen, steps] : gens) {
    const int data = std::clamp(8192 + steps, 0, 16383);
    track.control(0, channel, 99, 120);
    track.control(0, channel, 98, gen);
    track.control(0, channel, 38, data & 127);
    track.control(0, channel, 6, data >> 7);
  }
}

}  // namespace nova::assets
