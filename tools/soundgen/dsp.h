#pragma once
// The building blocks of the game's sounds: a seeded noise source, a few
// filters, band-limited oscillators and notes written into a buffer. A loop's
// buffer is circular: what runs past its end (a note's tail, a filter's
// ringing) comes round to its start, so the loop has no seam.
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;  // samples a second, mono
constexpr double kTau = 2 * std::numbers::pi;

using Samples = std::vector<float>;

// xorshift64*: the same noise on every machine and run.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 1) {}
  std::uint64_t next();
  double uniform();                             // 0 .. 1
  double noise() { return 2 * uniform() - 1; }  // -1 .. 1
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t state_;
};

// White noise of `n` samples.
Samples noise(std::size_t n, std::uint64_t seed);

// A second-order filter (the usual cookbook forms). `set*` may be called
// while it runs, for a sweep.
class Biquad {
 public:
  void lowpass(double hz, double q = 0.7071);
  void highpass(double hz, double q = 0.7071);
  void bandpass(double hz, double q);
  float operator()(float x);

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs `f` over the whole buffer in place. Circular: it runs once to settle
// on the buffer's end, then again for the output, so the output is one
// period of the filtered endless loop.
void filter(Samples& s, Biquad f, bool circular);

// A band-limited periodic wave at `phase` (cycles): the sum of harmonics
// h = 1 .. below half the rate of `hz`, each at amplitude `odd`/h (odd h) or
// `even`/h (even h). odd 1, even 0 is a square; 1, 1 a saw.
double harmonics(double phase, double hz, double odd, double even, int most = 40);

// Adds `x` at sample `i` of `s`; past the end it wraps (loop) or is dropped.
inline void addAt(Samples& s, std::ptrdiff_t i, double x, bool loop) {
  const auto n = static_cast<std::ptrdiff_t>(s.size());
  if (loop) i = ((i % n) + n) % n;
  if (i >= 0 && i < n) s[static_cast<std::size_t>(i)] += static_cast<float>(x);
}

// An envelope: 0 before `attack` has passed, then 1, then falling from
// `length - release` to 0 at `length` (seconds; smooth ends).
double envelope(double t, double attack, double length, double release);

// A pitched, decaying partial (a bell, a ring, a thud): `hz` gliding toward
// `endHz` with time constant `glide`, amplitude `amp` decaying with time
// constant `decay`, from `start` seconds, for `seconds`.
void partial(Samples& s, double start, double seconds, double hz, double endHz, double glide, double amp, double decay,
             bool loop = false);

// A burst of filtered noise: `amp` decaying with time constant `decay`, after
// a 2 ms attack, from `start`, through a band around `hz`.
void burst(Samples& s, double start, double seconds, double hz, double q, double amp, double decay, std::uint64_t seed,
           bool loop = false);

// Scales the sound so its loudest sample is `peak` (below 1: no clipping).
void normalize(Samples& s, double peak);

// Soft saturation: tanh, scaled so a full-scale input stays full scale.
void saturate(Samples& s, double drive);

// Fades the last `seconds` to silence, so a one-shot ends on zero.
void fadeOut(Samples& s, double seconds);

constexpr std::size_t samplesOf(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

}  // namespace soundgen
