// A component that registers its fields and a method: its .cpp compiles
// without the JSON library, the engine or the services it does not use.
#include "platform/core/component.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

class Counter : public Component {
 public:
  int count = 0;
  std::vector<Vec3> points;
  Ref<GameObject> target;
  void tick() { ++count; }
};

DC_REGISTER(Counter, c) {
  c.field("count", &Counter::count, Limits::atLeast(0))
      .field("points", &Counter::points)
      .field("target", &Counter::target);
  c.method("tick", &Counter::tick);
}

}  // namespace dc
