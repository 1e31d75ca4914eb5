/*
 * Measures the lowest static collider top under the ground object in start, then gives the bridge
 * a fall limit. Later enables apply that limit again without measuring; disabling withdraws it.
 * Until a measurement succeeds, enabling and disabling change nothing.
 */
#include "platform/bodies/world_bounds.h"

#include <cmath>
#include <string>

#include "platform/bodies/physics_bridge.h"
#include "platform/core/registration.h"
#include "platform/core/log.h"

namespace dc {

void WorldBounds::start() {
  PhysicsBridge* world = PhysicsBridge::of(gameObject());
  const GameObject* g = ground.get();
  if (!world || !g) return;
  measured_ = world->lowestStaticTop(*g, lowestGround_);
  if (!measured_) {
    Log::write("WorldBounds " + gameObject().path() + ": no static collider under " + g->path() +
               ", so nothing is put back");
    return;
  }
  apply();
}

void WorldBounds::onEnable() {
  if (measured_) apply();
}

void WorldBounds::onDisable() {
  PhysicsBridge* world = PhysicsBridge::of(gameObject());
  // Clears the limit only while it still equals this one's, so a different limit set since then
  // stays.
  if (measured_ && world && world->hasFallLimit() && world->fallLimit() == fallLimit()) world->clearFallLimit();
}

void WorldBounds::apply() const {
  if (PhysicsBridge* world = PhysicsBridge::of(gameObject())) world->setFallLimit(fallLimit());
}

DC_REGISTER(WorldBounds, c) {
  c.validate([](const WorldBounds& b) -> std::string {
     if (!b.ground.get()) return "a WorldBounds needs its ground";
     // Written as !(x > 0) so that NaN fails too.
     if (!(b.fallDepth > 0) || !std::isfinite(b.fallDepth))
       return "a WorldBounds needs a fallDepth above 0, got " + std::to_string(b.fallDepth);
     return {};
   })
      .field("ground", &WorldBounds::ground)
      .field("fallDepth", &WorldBounds::fallDepth);
}

}  // namespace dc
