#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace dc {

double Time::time() { return Engine::current().time(); }
double Time::realtimeSinceStartup() { return Engine::current().realtime(); }
float Time::deltaTime() { return Engine::current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::current().fixedDeltaTime()); }
float Time::timeScale() { return Engine::current().timeScale(); }
void Time::setTimeScale(float s) { Engine::current().setTimeScale(s); }
std::uint64_t Time::frameCount() { return Engine::current().frameCount(); }
std::uint64_t Time::fixedStepId() { return Engine::fixedStepId(); }

}  // namespace dc
