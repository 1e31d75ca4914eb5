#pragma once
// Removes its object 7 s after it starts.
#include "platform/core/component.h"

namespace dc {

class destroy : public Component {
 public:
  static constexpr double kLifetime = 7;

  void start() override;
  void removeObject();
};

}  // namespace dc
