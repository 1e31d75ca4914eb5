/*
 * Keeps the process-wide state behind the engine interface: which engine is bound and how many
 * fixed steps have begun.
 */
#include "platform/core/engine_services.h"

#include <stdexcept>

namespace dc {

namespace {
EngineServices* g_bound = nullptr;
std::uint64_t g_fixedSteps = 0;  // of every engine
}  // namespace

EngineServices& EngineServices::bound() {
  if (!g_bound) throw std::logic_error("no engine is running");
  return *g_bound;
}
EngineServices* EngineServices::boundOrNull() noexcept { return g_bound; }

std::uint64_t EngineServices::fixedStepId() noexcept { return g_fixedSteps; }
void EngineServices::countFixedStep() noexcept { ++g_fixedSteps; }

// Returning the replaced engine lets a caller bind itself for a while and then put the former one
// back, so bindings can nest. Null unbinds, after which bound() throws.
EngineServices* EngineServices::bind(EngineServices* e) noexcept {
  EngineServices* previous = g_bound;
  g_bound = e;
  return previous;
}

}  // namespace dc
