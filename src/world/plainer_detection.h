#pragma once
// A diagnostic: logs what lies below the object, every frame.
#include "platform/core/component.h"

namespace dc {

class PlainerDetection : public Component {
 public:
  void update() override;
};

}  // namespace dc
