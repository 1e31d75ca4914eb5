#pragma once
// The helicopter's crash rule, on its body: in career mode a collision at
// more than 10 units a second shows the explosion at once and raises the
// game state's `crashed` a second later, once per life of the component.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class HeliDamage : public Component {
 public:
  static constexpr float kCrashSpeed = 10;  // units a second; a crash needs more
  static constexpr double kCrashDelay = 1;  // seconds of game time

  Ref<GameObject> explosionParticles;
  bool once = false;  // the crash sequence has started

  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  Coroutine crash();

  // The body's speed as the current physics step began: a contact is heard
  // after the step that made it, which may already have stopped the body.
  float speedAtStep_ = 0;
};

}  // namespace dc
