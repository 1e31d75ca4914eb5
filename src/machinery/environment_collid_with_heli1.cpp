/*
 * Holds a helicopter at a drop zone and releases it once its container is put down. Contact stores
 * the helicopter's root and holds it; the dump click then starts a delayed coroutine that needs
 * that stored root to release it.
 */
#include "machinery/environment_collid_with_heli1.h"

#include "machinery/heli_hold.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

// Any helicopter contact holds it here, whether or not a container hangs from it.
void EnvironmentCollidWithHeli1::onTriggerEnter(Collider& other) {
  GameObject* root = heli::rootOf(other);
  if (!root) return;
  parent = root;
  heli::hold(*root, heliControlls, attachContainer);
}

void EnvironmentCollidWithHeli1::OnClickContainerDump() {
  heli::hidePanelInFreeMode(true);
  heli::setActive(attachContainer, false);
  startCoroutine(drop());
}

Coroutine EnvironmentCollidWithHeli1::drop() {
  co_await wait(kDropDelay);
  // If the release fails, the containers, flags and zone stay as they are.
  if (!heli::release(parent)) co_return;
  heli::setActive(heliControlls, true);
  // The zone's container appears as the helicopter's own is hidden, so the load seems to pass from
  // one to the other.
  heli::setActive(container, true);
  heli::setActive(heliContainer, false);
  GameConstants::isContainerPicked = false;
  heli::hidePanelInFreeMode(false);
  if (GameConstants::gameMode == ids::mode::Career) GameConstants::isContainerDroped = true;
  // Switched off last, once the drop is fully recorded.
  gameObject().setActive(false);
}

DC_REGISTER(EnvironmentCollidWithHeli1, c) {
  c.field("container", &EnvironmentCollidWithHeli1::container)
      .field("heliContainer", &EnvironmentCollidWithHeli1::heliContainer)
      .field("heliControlls", &EnvironmentCollidWithHeli1::heliControlls)
      .field("attachContainer", &EnvironmentCollidWithHeli1::attachContainer)
      .field("parent", &EnvironmentCollidWithHeli1::parent)
      .field("heliUpperCam", &EnvironmentCollidWithHeli1::heliUpperCam)
      .method("OnClickContainerDump", &EnvironmentCollidWithHeli1::OnClickContainerDump);
}

}  // namespace dc
