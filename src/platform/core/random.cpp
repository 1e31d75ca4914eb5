/*
 * Draws numbers in a range from one generator; an empty or reversed range returns min without
 * drawing, so the sequence does not advance.
 */
#include "platform/core/random.h"

#include "platform/core/engine_services.h"

namespace dc {

Random& Random::shared() { return EngineServices::bound().random(); }

int Random::range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(gen_);
}

}  // namespace dc
