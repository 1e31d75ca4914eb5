/*
 * Keeps one index into the camera list and moves it forward on each CameraSwitch, touching just
 * the previous and next cameras until the end is reached. It assumes that camera 0 is the one
 * showing at start, since the index is reset there.
 */
#include "controls/camera_switcher1.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void CameraSwitcher1::start() {
  currentIndex = 0;
  FirstTime = false;
}

// Gives null for an index outside the list as well as for an empty reference, so callers need one
// test.
GameObject* CameraSwitcher1::camera(int i) const {
  return i >= 0 && i < static_cast<int>(cameras.size()) ? cameras[static_cast<std::size_t>(i)].get() : nullptr;
}

void CameraSwitcher1::CameraSwitch() {
  ++currentIndex;
  const int count = static_cast<int>(cameras.size());
  // With three cameras, indices 1 and 2 pass here; the third call reaches 3 and goes back to
  // camera 0.
  if (currentIndex < count) {
    if (GameObject* previous = camera(currentIndex - 1)) previous->setActive(false);
    if (GameObject* next = camera(currentIndex)) next->setActive(true);
    FirstTime = true;
    Log::write("inside");
  } else {
    // Camera 0 keeps its state until it is shown below.
    for (int i = 1; i < count; ++i)
      if (GameObject* c = camera(i)) c->setActive(false);
    currentIndex = 0;
    if (GameObject* first = camera(0)) first->setActive(true);
  }
  Log::write("Current_Index" + std::to_string(currentIndex));
}

DC_REGISTER(CameraSwitcher1, c) {
  c.field("cameras", &CameraSwitcher1::cameras)
      .field("currentIndex", &CameraSwitcher1::currentIndex)
      .field("FirstTime", &CameraSwitcher1::FirstTime)
      .method("CameraSwitch", &CameraSwitcher1::CameraSwitch);
}

}  // namespace dc
