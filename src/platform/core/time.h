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
};

}  // namespace dc
