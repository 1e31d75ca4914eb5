// A component that uses only the frame time, its object and the log. It must
// compile without JSON, the engine, the ad network, the prefs store or the
// UI: the header check test lists what this file pulls in.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace dc {

class Blinker : public Component {
 public:
  float period = 0.5f;
  void update() override {
    if (Time::time() < period) return;
    gameObject().setActive(!gameObject().activeSelf());
    Log::write("blink");
  }
};

}  // namespace dc
