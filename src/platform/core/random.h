#pragma once
// The engine's seeded random source: the same seed gives the same sequence.
#include <cstdint>
#include <random>

namespace dc {

class Random {
 public:
  explicit Random(std::uint32_t seed) : gen_(seed) {}
  // The running engine's source, for game code.
  static Random& shared();
  void seed(std::uint32_t s) { gen_.seed(s); }
  // [min, max) for ints, [min, max] for floats.
  int range(int min, int max);
  float range(float min, float max);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};

}  // namespace dc
