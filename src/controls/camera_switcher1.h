#pragma once
// Cycles the vehicle's cameras, one step per call from a scene button.
#include <vector>

#include "platform/core/component.h"

namespace dc {

class CameraSwitcher1 : public Component {
 public:
  std::vector<Ref<GameObject>> cameras;
  int currentIndex = 0;
  bool FirstTime = false;  // set on the first switch

  void start() override;

  // Hides the shown camera and shows the next; past the last one it hides
  // cameras 1 and up and shows camera 0.
  void CameraSwitch();

 private:
  GameObject* camera(int i) const;
};

}  // namespace dc
