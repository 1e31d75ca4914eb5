#pragma once
// A camera component with no behaviour beyond a line in the log when it starts.
#include "platform/core/component.h"

namespace dc {

class CameraRotation : public Component {
 public:
  void start() override;
};

}  // namespace dc
