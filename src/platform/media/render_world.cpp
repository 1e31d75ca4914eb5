/*
 * Reserves room in each list, so joining allocates nothing until one outgrows it, and finds the
 * bound engine's world.
 */
#include "platform/media/render_world.h"

#include "platform/core/engine_services.h"

namespace dc {

RenderWorld::RenderWorld() {
  renderers_.reserve(1024);
  lines_.reserve(16);
  cameras_.reserve(8);
  texts_.reserve(16);
  particles_.reserve(32);
}

RenderWorld& RenderWorld::current() { return EngineServices::bound().renderWorld(); }

}  // namespace dc
