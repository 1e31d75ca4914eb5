#pragma once
// Frame time of the running engine, for game code.
#include <cstdint>

namespace dc {

struct Time {
  static double time();                  // scaled game time
  static double realtimeSinceStartup();  // unscaled
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void setTimeScale(float s);
  static std::uint64_t frameCount();
  // Tells one fixed step from another: no two fixed steps of the process,
  // in any engine, share it.
  static std::uint64_t fixedStepId();
};

}  // namespace dc
