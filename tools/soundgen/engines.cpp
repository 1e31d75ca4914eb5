#include <cmath>

#include "sounds.h"

namespace soundgen {

namespace {

constexpr double kIdleHz = 50;  // the firing rate at idle
constexpr int kHarmonics = 14;

// One cycle of a diesel's firing: a falling series of harmonics with fixed,
// uneven phases, which is what makes it knock rather than hum.
struct Diesel {
  double amp[kHarmonics + 1]{};
  double phase[kHarmonics + 1]{};

  Diesel() {
    Rng rng(0xD1E5E1);
    for (int h = 1; h <= kHarmonics; ++h) {
      amp[h] = std::pow(h, -0.85) * (h % 3 == 0 ? 1.3 : 1.0);
      phase[h] = rng.uniform();
    }
  }
  double operator()(double cycle, double hz) const {
    double sum = 0;
    for (int h = 1; h <= kHarmonics && h * hz < kRate * 0.45; ++h)
      sum += amp[h] * std::sin(kTau * (h * cycle + phase[h]));
    return sum;
  }
};

// A pulse at each firing: 1 at the stroke, near 0 between.
double firing(double cycle) { return std::pow(0.5 + 0.5 * std::cos(kTau * cycle), 4); }

// Low noise that thumps with the firing: the engine's rumble. `cycle` gives
// each sample's firing phase.
template <class Cycle>
void rumble(Samples& s, double amp, bool loop, std::uint64_t seed, Cycle cycle) {
  Samples r = noise(s.size(), seed);
  Biquad low;
  low.lowpass(180, 0.9);
  filter(r, low, loop);
  filter(r, low, loop);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] += static_cast<float>(amp * 4 * r[i] * (0.3 + firing(cycle(i))));
}

}  // namespace

Samples engine(double seconds) {
  Samples s(samplesOf(seconds));
  // Whole cycles of every part within the loop, so it repeats seamlessly.
  const double loopHz = 1 / seconds;
  const double hz = std::round(kIdleHz * seconds) * loopHz;
  const double lope = std::round(hz / 2 * seconds) * loopHz;  // a cylinder a little weaker than the rest
  const Diesel diesel;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double wobble = 1 + 0.06 * std::sin(kTau * loopHz * t) + 0.03 * std::sin(kTau * 3 * loopHz * t + 1);
    const double tone = diesel(hz * t, hz) * (1 - 0.18 * (0.5 + 0.5 * std::sin(kTau * lope * t)));
    const double sub = 0.35 * std::sin(kTau * lope * t);
    s[i] = static_cast<float>(0.5 * wobble * tone + sub);
  }
  rumble(s, 0.45, true, 0xE9619E, [&](std::size_t i) { return hz * static_cast<double>(i) / kRate; });
  Biquad soft;
  soft.lowpass(1800);
  filter(s, soft, true);
  normalize(s, 1);
  saturate(s, 1.4);
  return s;
}

Samples busStart(double seconds) {
  Samples s(samplesOf(seconds));
  const double crankEnd = 0.35 * seconds, caught = 0.45 * seconds;
  // The firing rate: the starter turns the engine slowly, it catches, flares
  // and settles back to idle.
  const auto rate = [&](double t) {
    if (t < crankEnd) return 6.0;
    if (t < caught) return 6 + (t - crankEnd) / (caught - crankEnd) * 40;
    const double u = t - caught;
    return kIdleHz + 45 * (1 - std::exp(-u / 0.12)) * std::exp(-u / 0.35);
  };
  std::vector<double> cycle(s.size());
  const Diesel diesel;
  double c = 0, starter = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    cycle[i] = c;
    const double hz = rate(t);
    // The starter motor: a whine that labours at each compression.
    const double labour = firing(c);
    const double starterEnv = envelope(t, 0.03, caught + 0.05, 0.12);
    const double whine = harmonics(starter, 240, 1, 0.6, 12) * (1 - 0.35 * labour);
    starter += (240 - 60 * labour) / kRate;
    // The engine, fading in as it catches.
    const double running = t < crankEnd ? 0 : std::min(1.0, (t - crankEnd) / (caught - crankEnd));
    const double tone = diesel(c * 1, kIdleHz) * running * (0.7 + 0.3 * std::min(1.0, hz / kIdleHz));
    s[i] = static_cast<float>(0.22 * starterEnv * whine + 0.55 * tone);
    c += hz / kRate;
  }
  rumble(s, 0.6, false, 0xB05, [&](std::size_t i) { return cycle[i]; });
  Biquad soft;
  soft.lowpass(2200);
  filter(s, soft, false);
  normalize(s, 1);
  saturate(s, 1.3);
  fadeOut(s, 0.4);
  return s;
}

}  // namespace soundgen
