#pragma once
// Turns its object about the vertical axis toward the current minimap target.
#include "platform/core/component.h"

namespace dc {

class LOOKAT : public Component {
 public:
  Ref<GameObject> target;

  // Re-aims at the current minimap item unless the career task is done.
  void update() override;
  void lateUpdate() override;
};

}  // namespace dc
