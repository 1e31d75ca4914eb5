#pragma once
// Listens to the press and the click of the touch button on its object and
// does nothing with them.
#include "platform/core/component.h"

namespace dc {

class AttackHingeOnCLick : public Component {
 public:
  void onClick(GameObject* sender) {}
  void onClickUp(GameObject* sender) {}

  void start() override;
};

}  // namespace dc
