#pragma once
// The crash watch on the player vehicle: in career mode, water and traffic
// end the level. One second of game time after the crash it raises the game
// state's `crashed` with its cause, which the level script turns into a lost
// level.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "state/fail_reason.h"

namespace dc {

class TruckDamage : public Component {
 public:
  static constexpr double kCrashDelay = 1;  // seconds of game time

  bool once = false;  // a traffic collision has started the crash sequence

  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;

 private:
  Coroutine crash(FailReason why);
};

}  // namespace dc
