#include <algorithm>
#include <array>
#include <cmath>

#include "sounds.h"

namespace soundgen {

namespace {

double midiHz(double note) { return 440 * std::exp2((note - 69) / 12); }

// The instruments. Each adds one note at `start` seconds for `length`.

// A reedy lead with a little vibrato once the note has sounded.
void lead(Samples& s, double start, double length, double note, double amp, bool loop) {
  const double hz = midiHz(note), tail = 0.08;
  const auto first = static_cast<std::ptrdiff_t>(start * kRate);
  const auto n = static_cast<std::ptrdiff_t>((length + tail) * kRate);
  double phase = 0;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double vib = 1 + 0.004 * std::min(1.0, std::max(0.0, t - 0.15) / 0.2) * std::sin(kTau * 5.5 * t);
    const double e = envelope(t, 0.012, length + tail, tail + 0.02) * (0.75 + 0.25 * std::exp(-t / 0.1));
    addAt(s, first + i, amp * e * harmonics(phase, hz, 1, 0.25, 10), loop);
    phase += hz * vib / kRate;
  }
}

// A struck bell: a few partials, the upper ones dying first.
void bell(Samples& s, double start, double length, double note, double amp, bool loop) {
  const double hz = midiHz(note);
  partial(s, start, length, hz, hz, 1, amp, length / 2.5, loop);
  partial(s, start, length * 0.6, hz * 2, hz * 2, 1, amp * 0.45, length / 6, loop);
  partial(s, start, length * 0.4, hz * 3.01, hz * 3.01, 1, amp * 0.25, length / 10, loop);
}

// A soft held chord tone.
void pad(Samples& s, double start, double length, double note, double amp, bool loop) {
  const double hz = midiHz(note);
  const auto first = static_cast<std::ptrdiff_t>(start * kRate);
  const auto n = static_cast<std::ptrdiff_t>(length * kRate);
  double a = 0, b = 0.37;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = harmonics(a, hz, 1, 0.5, 5) + harmonics(b, hz * 1.003, 1, 0.5, 5);
    addAt(s, first + i, amp * 0.5 * x * envelope(t, 0.06, length, 0.15), loop);
    a += hz / kRate;
    b += hz * 1.003 / kRate;
  }
}

// A plucked bass: a saw that dies away.
void bass(Samples& s, double start, double length, double note, double amp, bool loop) {
  const double hz = midiHz(note);
  const auto first = static_cast<std::ptrdiff_t>(start * kRate);
  const auto n = static_cast<std::ptrdiff_t>(length * kRate);
  double phase = 0;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double e = envelope(t, 0.004, length, 0.03) * std::exp(-t / 0.3);
    addAt(s, first + i, amp * e * harmonics(phase, hz, 1, 1, 8), loop);
    phase += hz / kRate;
  }
}

void kick(Samples& s, double at, double amp, bool loop) { partial(s, at, 0.3, 150, 45, 0.03, amp, 0.12, loop); }

void snare(Samples& s, double at, double amp, std::uint64_t seed, bool loop) {
  burst(s, at, 0.2, 1900, 0.6, amp * 1.5, 0.06, seed, loop);
  partial(s, at, 0.12, 200, 180, 0.05, amp * 0.5, 0.04, loop);
}

void hat(Samples& s, double at, double amp, std::uint64_t seed, bool loop) {
  burst(s, at, 0.06, 8500, 1.2, amp, 0.014, seed, loop);
}

// A chord of the tune: its root (a MIDI note) and whether its third is minor.
struct Chord {
  int root;
  bool minor;
  std::array<int, 3> tones() const { return {root, root + (minor ? 3 : 4), root + 7}; }
};

constexpr Chord C{60, false}, G{67, false}, Am{69, true}, F{65, false}, Dm{62, true}, Em{64, true};

// The `k`th tone of the chord at or above `floor`.
int chordTone(const Chord& c, int floor, int k) {
  std::array<int, 12> up{};
  int n = 0;
  for (int octave = -3; octave <= 3 && n < 12; ++octave)
    for (const int t : c.tones())
      if (t + 12 * octave >= floor && n < 12) up[n++] = t + 12 * octave;
  std::sort(up.begin(), up.begin() + n);
  return up[std::min(k, n - 1)];
}

// `note` moved by octaves into [floor, floor + 12).
int octaveFrom(int note, int floor) {
  while (note < floor) note += 12;
  while (note >= floor + 12) note -= 12;
  return note;
}

// A melody's rhythm and shape over one bar, in eighths: where each note
// starts, how long it is, and which chord tone it sings.
struct Motif {
  std::array<int, 5> at, length, tone;
  int notes;
};

}  // namespace

Samples click(double seconds) {
  Samples s(samplesOf(seconds));
  burst(s, 0, 0.03, 3800, 1.2, 1, 0.003, 0xC11);
  partial(s, 0, 0.08, 1600, 1350, 0.02, 0.4, 0.012);
  fadeOut(s, 0.01);
  return s;
}

Samples lightSwitch(double seconds) {
  Samples s(samplesOf(seconds));
  // The rocker pressed, then the contact snapping over.
  burst(s, 0, 0.03, 2800, 1.5, 0.8, 0.004, 0x5A1);
  partial(s, 0, 0.05, 320, 300, 1, 0.3, 0.012);
  burst(s, 0.07, 0.04, 3600, 2, 1, 0.004, 0x5A2);
  partial(s, 0.07, 0.08, 1900, 1850, 1, 0.35, 0.015);
  fadeOut(s, 0.02);
  return s;
}

Samples levelComplete(double seconds) {
  Samples s(samplesOf(seconds));
  // Up the major arpeggio, a turn, and the chord rings out.
  const double notes[][3] = {{0, 0.12, 72},    {0.12, 0.12, 76}, {0.24, 0.12, 79},
                             {0.36, 0.28, 84}, {0.66, 0.12, 79}, {0.78, 1.0, 84}};
  for (const auto& n : notes) {
    lead(s, n[0], n[1], n[2], 0.35, false);
    bell(s, n[0], 0.6, n[2] + 12, 0.18, false);
  }
  const double hold = 0.78, end = seconds;
  for (const int t : {60, 64, 67}) pad(s, hold, end - hold, t, 0.16, false);
  bass(s, hold, end - hold, 48, 0.5, false);
  for (int k = 0; k < 4; ++k) bell(s, 1.0 + 0.09 * k, 0.9, std::array{88, 91, 96, 100}[k], 0.12, false);
  kick(s, hold, 0.7, false);
  fadeOut(s, 0.6);
  return s;
}

Samples levelFailed(double seconds) {
  Samples s(samplesOf(seconds));
  // Three falling semitones and a long low note that sags: each note's tone
  // opens and closes like a muted horn.
  const double notes[][3] = {{0, 0.36, 67}, {0.4, 0.36, 66}, {0.8, 0.36, 65}, {1.2, seconds - 1.35, 64}};
  for (const auto& n : notes) {
    const double length = n[1];
    const auto first = static_cast<std::ptrdiff_t>(n[0] * kRate);
    const auto count = static_cast<std::ptrdiff_t>(length * kRate);
    Biquad wah;
    double phase = 0, low = 0;
    const bool last = n[0] >= 1.2;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      if (i % 32 == 0)
        wah.lowpass(350 + 1300 * std::sin(std::numbers::pi * std::min(1.0, t / std::min(length, 0.5))), 2);
      const double sag = last ? 1 - 0.03 * std::max(0.0, t - 0.4) : 1;
      const double vib = 1 + (last ? 0.012 * std::min(1.0, t / 0.6) : 0.003) * std::sin(kTau * 5 * t);
      const double hz = midiHz(n[2]) * sag * vib;
      const double x = harmonics(phase, hz, 1, 1, 16) + 0.6 * std::sin(kTau * low);
      s[static_cast<std::size_t>(first + i)] +=
          static_cast<float>(0.3 * wah(static_cast<float>(x)) * envelope(t, 0.02, length, last ? 0.5 : 0.06));
      phase += hz / kRate;
      low += hz / 2 / kRate;
    }
  }
  fadeOut(s, 0.1);
  return s;
}

Samples heliMusic(double seconds) {
  Samples s(samplesOf(seconds));
  // 120 beats a minute, four to the bar: a tune of 30 bars, repeated.
  const double beat = 0.5, bar = 4 * beat, eighth = beat / 2;
  constexpr std::array<Chord, 30> chords = {C,  G, Am, F,  C,  G, F,  G,  // verse
                                            Am, F, C,  G,  Am, F, Dm, G,  // chorus
                                            C,  G, Am, F,  C,  G, F,  G,  // verse again
                                            F,  G, Em, Am, F,  G};        // the turn back
  const Motif verse{{0, 2, 3, 4, 6}, {2, 1, 1, 2, 2}, {2, 1, 0, 1, 2}, 5};
  const Motif verseEnd{{0, 2, 4, 0, 0}, {2, 2, 4, 0, 0}, {3, 2, 1, 0, 0}, 3};
  const Motif chorus{{0, 3, 4, 6, 0}, {3, 1, 2, 2, 0}, {0, 1, 2, 3, 0}, 4};
  const Motif turn{{0, 4, 0, 0, 0}, {4, 4, 0, 0, 0}, {1, 2, 0, 0, 0}, 2};
  const bool loop = true;
  const int bars = static_cast<int>(std::min<double>(chords.size(), std::floor(seconds / bar)));
  Rng rng(0x4E11);
  for (int b = 0; b < bars; ++b) {
    const Chord& c = chords[static_cast<std::size_t>(b)];
    const double t0 = b * bar;
    const int section = b / 8;
    const Motif& m = section == 3 ? turn : section == 1 ? chorus : (b % 4 == 3 ? verseEnd : verse);
    const int lift = section == 2 && b % 2 ? 1 : 0;  // the second verse sings a little higher
    for (int k = 0; k < m.notes; ++k)
      lead(s, t0 + m.at[k] * eighth, m.length[k] * eighth * 0.9, chordTone(c, 67, m.tone[k] + lift), 0.22, loop);
    for (const int t : c.tones()) pad(s, t0, bar, octaveFrom(t, 55), 0.06, loop);
    const int root = octaveFrom(c.root, 36);
    for (int e = 0; e < 8; ++e) bass(s, t0 + e * eighth, eighth * 0.95, root + (e % 4 == 2 ? 12 : 0), 0.3, loop);
    for (int q = 0; q < 4; ++q) {
      if (q % 2 == 0 || section == 3) kick(s, t0 + q * beat, 0.9, loop);
      if (q % 2 == 1) snare(s, t0 + q * beat, 0.35, rng.next(), loop);
    }
    if (section != 3 && b % 4 == 3) kick(s, t0 + 5 * eighth, 0.6, loop);
    for (int e = 0; e < 8; ++e) hat(s, t0 + e * eighth, e % 2 ? 0.12 : 0.2, rng.next(), loop);
    if (b == bars - 1)  // a fill into the top of the tune
      for (int e = 4; e < 8; ++e) snare(s, t0 + e * eighth, 0.2 + 0.05 * e, rng.next(), loop);
  }
  return s;
}

}  // namespace soundgen
