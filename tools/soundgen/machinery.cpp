#include <algorithm>
#include <cmath>

#include "sounds.h"

namespace soundgen {

namespace {

// Noise through a band, filtered per block so the band can move: `hz(t)`.
template <class Hz>
Samples sweptNoise(std::size_t n, std::uint64_t seed, double q, Hz hz) {
  Samples s = noise(n, seed);
  Biquad f;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 64 == 0) f.bandpass(hz(static_cast<double>(i) / kRate), q);
    s[i] = f(s[i]);
  }
  return s;
}

// A heavy object landing: a low thump that drops in pitch, and a crunch.
void impact(Samples& s, double at, double amp, double hz, std::uint64_t seed) {
  partial(s, at, 0.35, hz * 1.6, hz, 0.03, amp, 0.07);
  burst(s, at, 0.25, 900, 0.6, amp * 1.6, 0.04, seed);
}

}  // namespace

Samples airBrake(double seconds) {
  const std::size_t n = samplesOf(seconds);
  // The band falls as the pressure does.
  Samples s = sweptNoise(n, 0xA1B, 0.8, [](double t) { return 3200 + 3300 * std::exp(-t / 0.4); });
  Biquad high;
  high.highpass(1500);
  filter(s, high, false);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double e = envelope(t, 0.006, seconds, 0.3) * (0.55 + 0.45 * std::exp(-t / 0.08)) * std::exp(-t / 0.7);
    s[i] *= static_cast<float>(e);
  }
  // The valve's chuff as it opens.
  burst(s, 0, 0.06, 260, 0.8, 1.2, 0.015, 0xC4F);
  fadeOut(s, 0.05);
  return s;
}

Samples brushes(double seconds) {
  const std::size_t n = samplesOf(seconds);
  const double loopHz = 1 / seconds;
  // Two brushes turning at whole turns a loop; their bristles scratch as they sweep.
  const double turnA = std::round(4 * seconds) * loopHz, turnB = std::round(5.3 * seconds) * loopHz;
  Samples scratch = noise(n, 0xB2), scrub = noise(n, 0xB3), spray = noise(n, 0xB4);
  Biquad band, low, high;
  band.bandpass(2600, 0.8);
  low.lowpass(420);
  high.highpass(5200);
  filter(scratch, band, true);
  filter(scrub, low, true);
  filter(spray, high, true);
  Samples s(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double a = std::pow(std::abs(std::sin(kTau * turnA * t / 2)), 3);
    const double b = std::pow(std::abs(std::sin(kTau * turnB * t / 2 + 0.7)), 3);
    const double motor = 0.08 * std::sin(kTau * 100 * t) + 0.05 * std::sin(kTau * 200 * t + 0.3);
    s[i] = static_cast<float>(scratch[i] * (0.5 + 0.6 * a + 0.5 * b) + 1.5 * scrub[i] * (0.7 + 0.3 * a) +
                              0.35 * spray[i] + motor);
  }
  return s;
}

Samples bucketJack(double seconds) {
  const std::size_t n = samplesOf(seconds);
  const double stop = seconds - 0.35;  // the valve closes here
  Samples pump = noise(n, 0x1F7);
  Biquad low;
  low.lowpass(650, 1.2);
  filter(pump, low, false);
  Samples s(n);
  double whine = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double run = envelope(t, 0.12, stop, 0.08);
    const double stroke = std::pow(0.5 + 0.5 * std::sin(kTau * 14 * t), 3);  // the pump's pistons
    // The whine climbs as the load rises.
    const double hz = 380 + 70 * std::min(1.0, t / stop) + 4 * std::sin(kTau * 5 * t);
    const double w = harmonics(whine, hz, 1, 0.7, 8);
    whine += hz / kRate;
    s[i] = static_cast<float>(run * (0.18 * w * (0.8 + 0.2 * stroke) + 1.6 * pump[i] * (0.25 + stroke) +
                                     0.25 * stroke * std::sin(kTau * 90 * t)));
  }
  // The valve shuts with a clunk and lets out a little oil hiss.
  impact(s, stop, 0.6, 70, 0x1F8);
  burst(s, stop + 0.02, 0.3, 4200, 0.9, 0.25, 0.09, 0x1F9);
  fadeOut(s, 0.03);
  return s;
}

Samples garbageDrop(double seconds) {
  const std::size_t n = samplesOf(seconds);
  // The load slides out with a rustle, and lumps land one after another.
  Samples s = sweptNoise(n, 0x6D0, 0.7, [](double t) { return 1400 - 500 * std::min(1.0, t); });
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] *= static_cast<float>(0.5 * envelope(t, 0.3, seconds * 0.9, seconds * 0.45));
  }
  Rng rng(0x6D1);
  for (int k = 0; k < 11; ++k) {
    const double at = 0.15 + rng.uniform() * seconds * 0.6;
    impact(s, at, rng.range(0.3, 0.9) * (1 - at / seconds), rng.range(55, 110), rng.next());
  }
  // A bottle among it.
  partial(s, 0.55, 0.3, 2150, 2150, 1, 0.12, 0.06);
  partial(s, 0.55, 0.3, 3380, 3380, 1, 0.07, 0.04);
  fadeOut(s, 0.1);
  return s;
}

Samples garbageThrow(double seconds) {
  const std::size_t n = samplesOf(seconds);
  const double land = 0.45;
  // The bags fly in with a whoosh, land in the drum, and the drum churns.
  Samples whoosh = sweptNoise(n, 0x7A0, 1.2, [](double t) { return 500 + 2200 * std::min(1.0, t / 0.45); });
  Samples churn = noise(n, 0x7A1);
  Biquad low;
  low.lowpass(300, 1.1);
  filter(churn, low, false);
  Samples s(n);
  double groan = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double w = whoosh[i] * envelope(t, 0.3, land + 0.08, 0.12);
    const double turning = envelope(t - land, 0.3, seconds - land, 0.8);
    const double roll = 0.6 + 0.4 * std::sin(kTau * 1.6 * t);
    const double hz = 62 + 6 * std::sin(kTau * 0.7 * t);
    const double g = harmonics(groan, hz, 1, 1, 10);
    groan += hz / kRate;
    s[i] = static_cast<float>(0.8 * w + turning * (2.2 * churn[i] * roll + 0.12 * g * roll));
  }
  impact(s, land, 1, 75, 0x7A2);
  Rng rng(0x7A3);
  for (int k = 0; k < 9; ++k) {  // loose bits rattling round the drum
    const double at = land + 0.2 + rng.uniform() * (seconds - land - 0.8);
    burst(s, at, 0.08, rng.range(1200, 2600), 2, rng.range(0.15, 0.35), 0.02, rng.next());
  }
  fadeOut(s, 0.1);
  return s;
}

Samples horn(double seconds) {
  const std::size_t n = samplesOf(seconds);
  // Two tones a third apart, each doubled a little out of tune, reedy (odd
  // harmonics and a few even), sliding up to pitch as the air arrives.
  const double tones[] = {233, 234.6, 294, 292.2}, amps[] = {1, 0.5, 0.9, 0.45};
  double phase[4]{};
  Samples s(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double bend = 1 - 0.04 * std::exp(-t / 0.04);
    double x = 0;
    for (int k = 0; k < 4; ++k) {
      const double hz = tones[k] * bend;
      x += amps[k] * harmonics(phase[k], hz, 1, 0.35, 30);
      phase[k] += hz / kRate;
    }
    s[i] = static_cast<float>(x * envelope(t, 0.025, seconds, 0.12));
  }
  Biquad soft;
  soft.lowpass(3200);
  filter(s, soft, false);
  normalize(s, 1);
  saturate(s, 1.6);
  fadeOut(s, 0.02);
  return s;
}

Samples crash(double seconds) {
  const std::size_t n = samplesOf(seconds);
  Samples s(n);
  partial(s, 0, 0.6, 110, 38, 0.08, 1.2, 0.16);  // the thud
  // The crunch: a hard burst, then a softer one crumpling on.
  Samples crunch = noise(n, 0xC2A);
  Biquad low;
  low.lowpass(2600);
  filter(crunch, low, false);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] += static_cast<float>(crunch[i] * (1.4 * std::exp(-t / 0.07) + 0.35 * std::exp(-t / 0.35)) *
                               envelope(t, 0.002, seconds, 0.1));
  }
  // Panels ringing, out of tune with each other.
  const double rings[][3] = {
      {523, 0.14, 0.5}, {1187, 0.1, 0.35}, {1741, 0.08, 0.3}, {2593, 0.06, 0.2}, {3320, 0.05, 0.15}};
  for (const auto& r : rings) partial(s, 0.01, seconds - 0.02, r[0], r[0] * 0.99, 0.5, r[1], r[2]);
  Rng rng(0xC2B);
  for (int k = 0; k < 10; ++k) {  // debris
    const double at = 0.08 + std::pow(rng.uniform(), 1.5) * seconds * 0.65;
    burst(s, at, 0.05, rng.range(1500, 5000), 1.5, rng.range(0.1, 0.4) * (1 - at / seconds), 0.012, rng.next());
  }
  fadeOut(s, 0.08);
  return s;
}

}  // namespace soundgen

namespace soundgen {

Samples rotorChop(double seconds) {
  const std::size_t n = samplesOf(seconds);
  const double loopHz = 1 / seconds;
  // Two blades at whole turns a loop: each pass slaps the air once.
  const double passHz = std::round(11 * seconds) * loopHz;
  const double whineHz = std::round(1250 * seconds) * loopHz;  // the turbine
  Samples air = noise(n, 0x707);
  Biquad low;
  low.lowpass(520, 0.9);
  filter(air, low, true);
  Samples s(n);
  double whine = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double cycle = passHz * t - std::floor(passHz * t);
    const double slap = std::exp(-cycle * 9);  // sharp at the pass, dying before the next
    const double wash = 0.35 + slap;
    const double thump = slap * std::sin(kTau * 62 * cycle / passHz);
    s[i] = static_cast<float>(2.4 * air[i] * wash + 0.55 * thump + 0.05 * harmonics(whine, whineHz, 1, 0.4, 6));
    whine += whineHz / kRate;
  }
  return s;
}

Samples waterGun(double seconds) {
  const std::size_t n = samplesOf(seconds);
  const double loopHz = 1 / seconds;
  // The jet's hiss, a spray above it, and the pump's throb under both.
  const double throbHz = std::round(7 * seconds) * loopHz;
  const double surgeHz = std::round(1.5 * seconds) * loopHz;
  Samples jet = noise(n, 0x3E7), spray = noise(n, 0x3E8), pump = noise(n, 0x3E9);
  Biquad band, high, low;
  band.bandpass(1700, 0.6);
  high.highpass(4800);
  low.lowpass(140, 1.1);
  filter(jet, band, true);
  filter(spray, high, true);
  filter(pump, low, true);
  Samples s(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double surge = 0.8 + 0.2 * std::sin(kTau * surgeHz * t);
    const double throb = 0.6 + 0.4 * std::sin(kTau * throbHz * t);
    s[i] = static_cast<float>(surge * (1.1 * jet[i] + 0.5 * spray[i]) + 3 * pump[i] * throb);
  }
  return s;
}

}  // namespace soundgen
