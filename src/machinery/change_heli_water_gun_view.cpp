/*
 * Both view switches go through showMainView(), which asks for opposite states for the two
 * cameras. No view is stored here: the toggle works from the main camera's own flag.
 */
#include "machinery/change_heli_water_gun_view.h"

#include "machinery/heli_hold.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
bool active(const Ref<GameObject>& ref) {
  // An empty reference counts as inactive, so a toggle without a main camera asks for the main
  // view.
  const GameObject* g = ref.get();
  return g && g->activeSelf();
}
}  // namespace

void ChangeHeliWaterGunView::showMainView(bool on) {
  heli::setActive(mainCamera, on);
  heli::setActive(waterGunCamera, !on);
}

void ChangeHeliWaterGunView::HookEnableDisableWaterGun() { showMainView(!active(mainCamera)); }

void ChangeHeliWaterGunView::HookActiveMainCamera() {
  // One way only, unlike the toggle: it acts just when the gun camera is on and the main one off,
  // so repeated calls change nothing.
  if (!active(mainCamera) && active(waterGunCamera)) showMainView(true);
}

void ChangeHeliWaterGunView::removeObjectiveText() { heli::setActive(objectiveText, false); }

DC_REGISTER(ChangeHeliWaterGunView, c) {
  c.field("mainCamera", &ChangeHeliWaterGunView::mainCamera)
      .field("waterGunCamera", &ChangeHeliWaterGunView::waterGunCamera)
      .field("objectiveText", &ChangeHeliWaterGunView::objectiveText)
      .method("HookEnableDisableWaterGun", &ChangeHeliWaterGunView::HookEnableDisableWaterGun)
      .method("HookActiveMainCamera", &ChangeHeliWaterGunView::HookActiveMainCamera)
      .method("removeObjectiveText", &ChangeHeliWaterGunView::removeObjectiveText);
}

}  // namespace dc
