/*
 * Works in two phases joined by the stored root: a contact finds the helicopter and holds it, then
 * the button starts a coroutine that releases it and swaps the containers. The root has to be set
 * before the click, because attach stops without showing the container when release finds no body.
 */
#include "machinery/heli_container_collision.h"

#include "machinery/heli_hold.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

void HeliContainerCollision::onTriggerEnter(Collider& other) {
  GameObject* root = heli::rootOf(other);
  if (!root) return;
  parent = root;
  heli::hold(*root, heliControlls, attachContainer);
}

void HeliContainerCollision::OnClickContainer() {
  // Raised at the click and cleared at the end of attach, so in free mode the panel stays hidden
  // across the wait.
  heli::hidePanelInFreeMode(true);
  heli::setActive(attachContainer, false);
  startCoroutine(attach());
}

Coroutine HeliContainerCollision::attach() {
  co_await wait(kAttachDelay);
  if (!heli::release(parent)) co_return;
  heli::setActive(heliControlls, true);
  heli::setActive(container, true);
  GameConstants::isContainerPicked = true;
  heli::hidePanelInFreeMode(false);
  // Kept last, since it switches off the object this coroutine was started on.
  gameObject().setActive(false);  // the container on the ground
}

DC_REGISTER(HeliContainerCollision, c) {
  c.field("container", &HeliContainerCollision::container)
      .field("heliControlls", &HeliContainerCollision::heliControlls)
      .field("attachContainer", &HeliContainerCollision::attachContainer)
      .field("parent", &HeliContainerCollision::parent)
      .method("OnClickContainer", &HeliContainerCollision::OnClickContainer);
}

}  // namespace dc
