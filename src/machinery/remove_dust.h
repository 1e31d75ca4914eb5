#pragma once
// The sweeper's cleaning collider on the second garbage truck: every
// "dust"-tagged patch it enters turns invisible, loses its tag so that it
// cannot count twice, and is counted in a counter shared by every sweeper.
#include "platform/core/component.h"

namespace dc {

class RemoveDust : public Component {
 public:
  static int Dustcounter;  // patches removed since the last sweeper or group started

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace dc
