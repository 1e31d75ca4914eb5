#pragma once
// The helicopter's container drop zone. A helicopter entering its trigger is
// held still with its controls hidden and the dump button shown; the button
// (one frame later) sets the hanging container down here, hands the
// controls back and, in career mode, reports the drop. The zone then goes.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class EnvironmentCollidWithHeli1 : public Component {
 public:
  static constexpr double kDropDelay = 0;  // seconds: the drop waits for the next frame

  Ref<GameObject> container;        // the container shown standing here after the drop
  Ref<GameObject> heliContainer;    // the container hanging under the helicopter
  Ref<GameObject> heliControlls;    // the helicopter's control panel
  Ref<GameObject> attachContainer;  // the dump button
  Ref<GameObject> parent;           // the helicopter root, found at contact
  Ref<GameObject> heliUpperCam;     // kept for the scene; not used

  void onTriggerEnter(Collider& other) override;
  void OnClickContainerDump();

 private:
  Coroutine drop();
};

}  // namespace dc
