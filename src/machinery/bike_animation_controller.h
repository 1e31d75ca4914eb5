#pragma once
// The rider's clips on a two-wheeler: each frame the sideways input axis
// leans the rider (a positive value to "DriveLeft", a negative one to
// "DriveRight"); vehicle code can also ask for the steer, idle and reverse
// clips. Every change is a cross-fade.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/animation.h"

namespace dc {

class BikeAnimationController : public Component {
 public:
  Ref<Animation> animationComponent;
  Ref<GameObject> animatorComponent;  // kept for the scene; not used

  void update() override;

  // A negative angle steers left. Two arguments: called from code only.
  void animateSteer(float steerAngle, float maximumSteer);
  void animateIdel();
  void animateReverse();
  void steerLeft(float ignored);
  void steerRight(float ignored);

 private:
  void fadeTo(const char* clip);
  void leanBy(float horizontal, float vertical);
};

}  // namespace dc
