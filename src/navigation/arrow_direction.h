#pragma once
// A pointer that always looks straight at one object.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class ArrowDirection : public Component {
 public:
  Ref<GameObject> objectToLookAt;
  Ref<GameObject> arrowOriginalposition;  // kept for the scenes; nothing reads it

  void start() override;
  void update() override;

 private:
  void face();
};

}  // namespace dc
