#pragma once
// A garbage container on the ground for the helicopter. A helicopter that
// hovers into its trigger is held still with its controls hidden and the
// attach button shown; the button hangs the container under the helicopter
// (one frame later), hands the controls back and takes this container away.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class HeliContainerCollision : public Component {
 public:
  static constexpr double kAttachDelay = 0;  // seconds: the attach waits for the next frame

  Ref<GameObject> container;        // the container shown hanging under the helicopter
  Ref<GameObject> heliControlls;    // the helicopter's control panel
  Ref<GameObject> attachContainer;  // the attach button
  Ref<GameObject> parent;           // the helicopter root, found at contact

  void onTriggerEnter(Collider& other) override;
  void OnClickContainer();

 private:
  Coroutine attach();
};

}  // namespace dc
