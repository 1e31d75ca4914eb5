/*
 * Switches off the HUD, then the truck, then the camera when it starts, and stops at the first
 * empty reference.
 */
#include "machinery/main_partgarbage_animation.h"

#include "machinery/machinery_refs.h"
#include "platform/core/registration.h"

namespace dc {

void MainPartgarbageAnimation::start() {
  using machinery::setActive;
  // Evaluated left to right: with CanvasObj empty, the truck is not touched.
  if (!setActive(CanvasObj, false) || !setActive(PlayerTruck, false)) return;
  setActive(Came, false);
}

DC_REGISTER(MainPartgarbageAnimation, c) {
  c.field("PlayerTruck", &MainPartgarbageAnimation::PlayerTruck)
      .field("CanvasObj", &MainPartgarbageAnimation::CanvasObj)
      .field("Came", &MainPartgarbageAnimation::Came);
}

}  // namespace dc
