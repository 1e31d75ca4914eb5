/*
 * Forwards game code's time calls to whichever engine is bound at the moment of the call and keeps
 * no state here; fixedStepId alone asks EngineServices itself instead of going through bound().
 */
#include "platform/core/time.h"

#include "platform/core/engine_services.h"

namespace dc {

double Time::time() { return EngineServices::bound().time(); }
double Time::realtimeSinceStartup() { return EngineServices::bound().realtime(); }
float Time::deltaTime() { return EngineServices::bound().deltaTime(); }
float Time::unscaledDeltaTime() { return EngineServices::bound().unscaledDeltaTime(); }
// The cast narrows the engine's step to float.
float Time::fixedDeltaTime() { return static_cast<float>(EngineServices::bound().fixedDeltaTime()); }
float Time::timeScale() { return EngineServices::bound().timeScale(); }
void Time::setTimeScale(float s) { EngineServices::bound().setTimeScale(s); }
std::uint64_t Time::frameCount() { return EngineServices::bound().frameCount(); }
std::uint64_t Time::fixedStepId() { return EngineServices::fixedStepId(); }

}  // namespace dc
