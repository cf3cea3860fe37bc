// The nine sound effects of the game, each a recipe of the effect synthesizer.
#include "sound_effects.h"

#include <cmath>

#include "sound_synth.h"

namespace nova::assets {

const std::array<SoundEffect, 9> SOUND_EFFECTS = {{
    {"shot.wav", render_shot},
    {"damege.wav", render_damage},  // the game's own spelling
    {"baku.wav", render_explosion},
    {"bakub.wav", render_heavy_explosion},
    {"panch.wav", render_punch},
    {"bomb.wav", render_bomb},
    {"blood.wav", render_eating},
    {"boss.wav", render_boss_roar},
    {"hand.wav", render_arm_swing},
}};

namespace {

// A short low sine whose pitch drops: the body blow under explosions and punches.
double thump(Oscillator& osc, double t, double from_hz, double to_hz, double glide, double tc) {
  return osc.sine(sweep(t, glide, from_hz, to_hz)) * attack_decay(t, 0.002, tc);
}

// Crackle whose density and loudness fall over `span` seconds: each crack is a grain of noise
// that swells over a couple of milliseconds and dies over about ten, on a thin bed of fizz, so
// the crackle thins out instead of switching on and off.
class Crackle {
 public:
  double next(Noise& noise, double t, double span, double density) {
    const double left = t < span ? 1.0 - t / span : 0.0;
    if (left > 0 && (noise.white() + 1.0) * 0.5 < density * left / SOUND_RATE)
      target_ = std::max(target_, left * noise.uniform(0.6, 1.0));
    level_ += (target_ + 0.3 * left - level_) * 0.02;  // about two milliseconds to swell
    target_ *= 0.996;                                  // and ten to die
    return level_ * noise.white();
  }

 private:
  double level_ = 0.0, target_ = 0.0;
};

}  // namespace

// The player's three-way volley, rewound every 93.75 ms while fire is held: a bright zap whose
// pitch falls fast, silent by 85 ms so each volley ends before the next one cuts it.
std::vector<std::int16_t> render_shot() {
  Samples s = make_samples(0.085);
  Noise noise(0x5A07u);
  Oscillator lead, sub, sparkle;
  StateVariableFilter tone;
  OnePole click;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    const double hz = sweep(t, 0.07, 1500.0, 260.0);
    double v = 0.55 * lead.square(hz, 0.3) + 0.35 * sub.saw(hz * 0.5 * 1.01);
    v += 0.25 * sparkle.sine(hz * 2.0) * decay(t, 0.012);
    v = tone.process(v, sweep(t, 0.08, 7000.0, 1200.0), 0.3).low;
    const double end = ramp(t, 0.03, 0.064, 1.0, 0.0);
    v *= attack_decay(t, 0.0015, 0.02) * end * end;
    v += 0.5 * click.highpass(noise.white(), 2500.0) * decay(t, 0.004);
    s[i] = soft_clip(1.4 * v);
  }
  finish(s, 0.62);  // it plays all the time, so it sits below the other effects
  return to_pcm16(s);
}

// The ship is hit: a bright crunch of torn metal, a stuttering detuned buzz sliding down, and a
// low knock. It must cut through a volley that plays all the time, so it is dense and driven.
std::vector<std::int16_t> render_damage() {
  Samples s = make_samples(0.5);
  Noise noise(0xDA4Eu);
  Oscillator a, b, gate, knock;
  StateVariableFilter crunch, tear, body;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    const double hz = sweep(t, 0.36, 620.0, 140.0);
    double buzz = a.square(hz, 0.5) + b.square(hz * 1.06, 0.4);
    buzz *= 0.65 + 0.35 * gate.square(30.0, 0.5);
    buzz = body.process(buzz, sweep(t, 0.4, 6500.0, 1400.0), 0.45).low;
    buzz *= attack_decay(t, 0.002, 0.16);
    const double w = noise.white();
    const double hit = crunch.process(w, 1800.0, 0.55).band * decay(t, 0.07);
    const double metal = tear.process(w, sweep(t, 0.3, 4200.0, 1600.0), 0.7).band * decay(t, 0.11);
    const double end = ramp(t, 0.28, 0.46, 1.0, 0.0);
    s[i] = soft_clip(3.2 * (0.55 * buzz + 1.1 * hit + 0.6 * metal)) * end * end +
           0.6 * thump(knock, t, 160.0, 55.0, 0.12, 0.07);
  }
  finish(s, 0.9);
  return to_pcm16(s);
}

// An enemy blows up. The game plays it at 25000-35000 Hz (faster than it was made) and restarts
// it often, so the blast is front-loaded and short: a noise burst under a decaying envelope whose
// lowpass closes gradually over the whole sound, crackle that darkens with it, and a falling thump.
std::vector<std::int16_t> render_explosion() {
  Samples s = make_samples(0.55);
  Noise noise(0xBA4Bu);
  Oscillator boom;
  StateVariableFilter roar, sparks;
  OnePole dark;
  Crackle crackle;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    const double cutoff = sweep(t, 0.55, 6000.0, 260.0);
    double v = roar.process(noise.white(), cutoff, 0.25).low;
    v += 1.4 * sparks.process(crackle.next(noise, t, 0.55, 900.0), std::max(cutoff * 0.45, 700.0), 0.4).band;
    v *= attack_decay(t, 0.002, 0.12);
    v += 0.8 * thump(boom, t, 115.0, 38.0, 0.25, 0.1);
    s[i] = dark.lowpass(soft_clip(1.4 * v), std::max(cutoff * 1.5, 900.0));
  }
  finish(s, 0.9);
  return to_pcm16(s);
}

// The blast ring of a large enemy: louder, deeper and longer than the common explosion, with a
// second swell of rumble after the first crack; the same closing lowpass over a longer span.
std::vector<std::int16_t> render_heavy_explosion() {
  Samples s = make_samples(1.3);
  Noise noise(0xBA4B2u);
  Oscillator boom;
  StateVariableFilter roar, sparks;
  OnePole rumble_lp, rumble_lp2, dark;
  Crackle crackle;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    const double cutoff = sweep(t, 1.3, 5000.0, 150.0);
    double v = roar.process(noise.white(), cutoff, 0.3).low;
    v += 1.0 * sparks.process(crackle.next(noise, t, 1.3, 800.0), std::max(cutoff * 0.45, 700.0), 0.45).band;
    v *= attack_decay(t, 0.003, 0.3);
    const double rumble = rumble_lp2.lowpass(rumble_lp.lowpass(noise.white(), 220.0), 160.0);
    v += 3.0 * rumble * attack_decay(t, 0.08, 0.3);
    v += 0.9 * thump(boom, t, 85.0, 27.0, 0.5, 0.25);
    s[i] = dark.lowpass(soft_clip(4.0 * v), std::max(cutoff * 1.5, 600.0));
  }
  finish(s, 0.92);
  return to_pcm16(s);
}

// The hand lands a blow: a hard knuckle crack, a slap and a dull thump under them, over in a
// quarter of a second; driven hard so that it lands above the volley and the blasts around it.
std::vector<std::int16_t> render_punch() {
  Samples s = make_samples(0.26);
  Noise noise(0x9A4Cu);
  Oscillator body, slap;
  StateVariableFilter smack, crack;
  OnePole click;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    double v = thump(body, t, 260.0, 80.0, 0.09, 0.06);
    v += 0.8 * slap.triangle(sweep(t, 0.06, 520.0, 190.0)) * decay(t, 0.05);
    const double w = noise.white();
    v += 1.3 * smack.process(w, 1400.0, 0.4).band * decay(t, 0.045);
    v += 0.9 * crack.process(w, 3000.0, 0.5).band * decay(t, 0.02);
    v += 0.4 * click.highpass(w, 3000.0) * decay(t, 0.003);
    const double end = ramp(t, 0.12, 0.24, 1.0, 0.0);
    s[i] = soft_clip(4.0 * v) * end * end;
  }
  finish(s, 0.9);
  return to_pcm16(s);
}

// The bomb leaves the ship: a launch boom, then a glowing body rising away, a swelling whoosh
// and a detuned tone both climbing.
std::vector<std::int16_t> render_bomb() {
  Samples s = make_samples(1.5);
  Noise noise(0xB0B1u);
  Oscillator boom, tone_a, tone_b, shimmer;
  StateVariableFilter whoosh, tone_filter;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    const double swell = ramp(t, 0.0, 0.25, 0.0, 1.0) * ramp(t, 0.8, 1.5, 1.0, 0.0);
    double air = whoosh.process(noise.white(), sweep(t, 1.3, 250.0, 3200.0), 0.6).band;
    const double hz = sweep(t, 1.4, 110.0, 440.0);
    double tone = tone_a.saw(hz) + tone_b.saw(hz * 1.012);
    tone = tone_filter.process(tone, sweep(t, 1.4, 700.0, 4000.0), 0.2).low;
    tone *= 1.0 + 0.25 * shimmer.sine(7.0);
    double v = swell * (0.9 * air + 0.35 * tone);
    v += 1.1 * thump(boom, t, 95.0, 40.0, 0.3, 0.15);
    s[i] = soft_clip(1.5 * v);
  }
  finish(s, 0.88);
  return to_pcm16(s);
}

// An item is eaten: two crunchy bites and a gulp that glides down through a wet resonance.
std::vector<std::int16_t> render_eating() {
  Samples s = make_samples(0.56);
  Noise noise(0xB100Du);
  Oscillator gulp;
  StateVariableFilter bite, wet;
  constexpr double bites[] = {0.0, 0.13};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    double crunch_env = 0.0, tick_v = 0.0;
    for (double start : bites) {
      if (t < start) continue;
      const double u = t - start;
      crunch_env += attack_decay(u, 0.002, 0.028);
      tick_v += std::sin(2.0 * PI * (200.0 - 600.0 * u) * u) * decay(u, 0.03);
    }
    double v = 0.9 * bite.process(noise.white(), 2300.0, 0.55).band * crunch_env;
    v += 0.5 * tick_v;
    const double g = t - 0.26;
    if (g >= 0.0) {
      const double hz = sweep(g, 0.13, 380.0, 140.0);
      const double env = attack_decay(g, 0.01, 0.055);
      v += 0.9 * gulp.sine(hz) * env;
      v += 1.2 * wet.process(noise.white(), hz * 2.2, 0.85).band * env;
    }
    s[i] = soft_clip(1.6 * v);
  }
  finish(s, 0.86);
  return to_pcm16(s);
}

// The boss roars as it spreads its arms: a growling stack of low saws through two moving vowel
// formants, with breath noise, a slow rise and a long fall.
std::vector<std::int16_t> render_boss_roar() {
  Samples s = make_samples(2.2);
  Noise noise(0xB055u);
  constexpr double detune[] = {1.0, 1.007, 0.993, 2.004, 0.5};
  Oscillator voices[5], growl;
  StateVariableFilter f1, f2, breath;
  OnePole wobble, dark1, dark2;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    const double base = t < 0.4 ? ramp(t, 0.0, 0.4, 66.0, 78.0) : sweep(t - 0.4, 1.8, 78.0, 46.0);
    const double hz = base * (1.0 + 0.35 * wobble.lowpass(noise.white(), 6.0));
    double raw = 0.0;
    for (int k = 0; k < 5; ++k) raw += voices[k].saw(hz * detune[k]);
    raw *= 0.55 + 0.45 * growl.sine(21.0 + 4.0 * std::sin(2.0 * PI * 0.7 * t));
    const double vowel = ramp(t, 0.3, 2.0, 0.0, 1.0);
    double v = f1.process(raw, 650.0 - 250.0 * vowel, 0.75).band;
    v += 0.7 * f2.process(raw, 1150.0 - 400.0 * vowel, 0.75).band;
    v += 0.15 * raw;
    v += 0.35 * breath.process(noise.white(), 1400.0, 0.3).band;
    const double env = ramp(t, 0.0, 0.28, 0.0, 1.0) * ramp(t, 1.3, 2.2, 1.0, 0.0);
    // The saturation's upper harmonics would hiss; the throat keeps only the lower ones.
    s[i] = dark2.lowpass(dark1.lowpass(soft_clip(2.2 * v * env), 3200.0), 3200.0);
  }
  finish(s, 0.92);
  return to_pcm16(s);
}

// A boss arm sweeps past: a band of air that rises and falls as it passes, over a heavy
// metallic groan.
std::vector<std::int16_t> render_arm_swing() {
  Samples s = make_samples(0.75);
  Noise noise(0x4A4Du);
  Oscillator groan;
  StateVariableFilter air, body, metal;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = sample_time(static_cast<int>(i));
    const double pass = t < 0.3 ? sweep(t, 0.3, 300.0, 1800.0) : sweep(t - 0.3, 0.45, 1800.0, 380.0);
    const double env =
        std::pow(std::sin(PI * std::min(t / 0.75, 1.0)), 1.5) * (t < 0.3 ? ramp(t, 0.0, 0.3, 0.4, 1.0) : 1.0);
    const double w = noise.white();
    double v = air.process(w, pass, 0.6).band + 0.6 * body.process(w, pass * 0.4, 0.1).low;
    v += 0.3 * metal.process(groan.saw(52.0 + 10.0 * t), 420.0, 0.5).low;
    s[i] = soft_clip(1.5 * v * env);
  }
  finish(s, 0.88);
  return to_pcm16(s);
}

}  // namespace nova::assets
