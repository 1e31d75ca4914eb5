/*
 * Steps through the camera list when the DialogButton on the same object raises its click, which
 * happens on release over the button. Without that button, switchCamera has to be called from
 * elsewhere through its registration.
 */
#include "controls/camera_switcher.h"

#include <string>

#include "controls/dialog_button.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void CameraSwitcher::start() {
  if (DialogButton* button = getComponent<DialogButton>())
    button->TouchDown_Click_Event.subscribe(this, [this](GameObject* go) { switchCamera(go); });
}

void CameraSwitcher::switchCamera(GameObject*) {
  const int count = static_cast<int>(cameras.size());
  Log::write("Camera Switcher Hit, cameras.length:" + std::to_string(count));
  for (const Ref<GameObject>& c : cameras)
    if (c) c->setActive(false);
  ++currentIndex;
  Log::write("CurrentIndexCamera" + std::to_string(currentIndex));
  // With three cameras, index 2 steps to 3 and wraps to 0.
  if (currentIndex >= count) currentIndex = 0;
  // An empty list leaves the index at 0 with a count of 0, so this test prevents reading past the
  // end.
  if (currentIndex >= 0 && currentIndex < count)
    if (GameObject* next = cameras[static_cast<std::size_t>(currentIndex)].get()) next->setActive(true);
}

DC_REGISTER(CameraSwitcher, c) {
  c.field("cameras", &CameraSwitcher::cameras)
      .field("currentIndex", &CameraSwitcher::currentIndex)
      .method("switchCamera", &CameraSwitcher::switchCamera);
}

}  // namespace dc
