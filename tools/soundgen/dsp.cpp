/*
 * Makes sound in sample buffers and shapes it in place. Noise and sines are the raw material:
 * burst() filters noise through a Biquad, partial() sums a gliding sine, and both mix into the
 * caller's buffer through addAt(), so layers add up. Finishing steps then work on the whole
 * buffer, and their order matters: saturate() expects peaks near 1, so normalize() goes before it.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// A zero state would stay zero for good, which is why the constructor swaps a zero seed for 1. The
// multiplication scrambles only the result, not the state.
std::uint64_t Rng::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

// Dropping 11 bits leaves 53, as many as a double holds exactly, so the result can be 0 but never
// reaches 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

Samples noise(std::size_t n, std::uint64_t seed) {
  Rng rng(seed);
  Samples s(n);
  for (float& x : s) x = static_cast<float>(rng.noise());
  return s;
}

// Dividing by a0 here spares operator() a division per sample. The history is left alone, so
// retuning in mid-sweep doesn't restart the filter.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::lowpass(double hz, double q) {
  const double w = kTau * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double hz, double q) {
  const double w = kTau * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double hz, double q) {
  const double w = kTau * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::operator()(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

// The filter comes by value, so the caller's copy keeps its state and can serve for another pass.
void filter(Samples& s, Biquad f, bool circular) {
  if (circular)
    for (const float x : s) f(x);
  for (float& x : s) x = f(x);
}

double harmonics(double phase, double hz, double odd, double even, int most) {
  double sum = 0;
  // The limit is 9922.5 Hz: a 3000 Hz tone gets harmonics 1 to 3, as a fourth at 12000 would
  // alias.
  for (int h = 1; h <= most && h * hz < kRate * 0.45; ++h) {
    const double a = (h % 2 ? odd : even) / h;
    if (a != 0) sum += a * std::sin(kTau * h * phase);
  }
  return sum;
}

double envelope(double t, double attack, double length, double release) {
  if (t < 0 || t >= length) return 0;
  double e = 1;
  if (attack > 0 && t < attack) e = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  if (release > 0 && t > length - release)
    e *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (length - release)) / release);
  return e;
}

void partial(Samples& s, double start, double seconds, double hz, double endHz, double glide, double amp, double decay,
             bool loop) {
  const auto first = static_cast<std::ptrdiff_t>(start * kRate);
  const auto n = static_cast<std::ptrdiff_t>(seconds * kRate);
  double phase = 0;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = endHz + (hz - endHz) * std::exp(-t / glide);
    const double e = amp * std::exp(-t / decay) * envelope(t, 0.002, seconds, std::min(0.02, seconds / 4));
    addAt(s, first + i, e * std::sin(kTau * phase), loop);
    // Summing the phase step by step keeps the sine continuous while its pitch glides.
    phase += f / kRate;
  }
}

void burst(Samples& s, double start, double seconds, double hz, double q, double amp, double decay, std::uint64_t seed,
           bool loop) {
  Samples b = noise(samplesOf(seconds), seed);
  Biquad f;
  f.bandpass(hz, q);
  filter(b, f, false);
  const auto first = static_cast<std::ptrdiff_t>(start * kRate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    addAt(s, first + static_cast<std::ptrdiff_t>(i),
          amp * b[i] * std::exp(-t / decay) * envelope(t, 0.002, seconds, std::min(0.02, seconds / 4)), loop);
  }
}

void normalize(Samples& s, double peak) {
  float most = 0;
  for (const float x : s) most = std::max(most, std::abs(x));
  // Silence has no peak to scale by, and dividing by it would fail.
  if (most == 0) return;
  const auto k = static_cast<float>(peak / most);
  for (float& x : s) x *= k;
}

void saturate(Samples& s, double drive) {
  // Needs a nonzero drive. At 1.4, k is about 1.13, so quiet samples grow about 1.58 times while 1
  // stays 1.
  const double k = 1 / std::tanh(drive);
  for (float& x : s) x = static_cast<float>(k * std::tanh(drive * x));
}

void fadeOut(Samples& s, double seconds) {
  // Capped at the buffer's length, or the index below would wrap under zero.
  const std::size_t n = std::min(s.size(), samplesOf(seconds));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i + 1) / static_cast<double>(n);  // 1/n .. 1 toward the end
    s[s.size() - n + i] *= static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * t));
  }
}

}  // namespace soundgen
