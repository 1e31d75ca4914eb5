#pragma once
// Switches the helicopter between its main view and the water gun's view.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class ChangeHeliWaterGunView : public Component {
 public:
  Ref<GameObject> mainCamera;
  Ref<GameObject> waterGunCamera;
  Ref<GameObject> objectiveText;

  void HookEnableDisableWaterGun();
  void HookActiveMainCamera();
  void removeObjectiveText();

 private:
  void showMainView(bool on);
};

}  // namespace dc
