#pragma once
// Frame stepping shared by the runtime tests: 60 frames per second.
#include "platform/runtime.h"

namespace dc::test {

inline constexpr double kFrame = 1.0 / 60;

inline void steps(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.step(kFrame);
}

// The whole frames that make up `seconds`.
inline void runFor(Engine& engine, double seconds) { steps(engine, static_cast<int>(seconds / kFrame + 0.5)); }

}  // namespace dc::test
