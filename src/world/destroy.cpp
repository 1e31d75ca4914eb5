#include "world/destroy.h"

#include "platform/core/game_object.h"
#include "platform/core/registration.h"

namespace dc {

// A delayed call keeps running while the object is inactive, so nothing
// cancels it once scheduled.
void destroy::start() { invoke("removeObject", kLifetime); }

void destroy::removeObject() { GameObject::destroy(&gameObject()); }

DC_REGISTER(destroy, c) { c.method("removeObject", &destroy::removeObject); }

}  // namespace dc
