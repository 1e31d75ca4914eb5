#pragma once
// Cycles the vehicle's cameras, one step per click of the DialogButton on the
// same object.
#include <vector>

#include "platform/core/component.h"

namespace dc {

class CameraSwitcher : public Component {
 public:
  std::vector<Ref<GameObject>> cameras;
  int currentIndex = 0;

  void start() override;

  // Hides every camera and shows the next one; the first click shows camera 1.
  void switchCamera(GameObject* button);
};

}  // namespace dc
