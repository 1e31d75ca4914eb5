#pragma once
// The sweeper's brushes: while their trigger is over a road they turn (the
// default clip of the animation on this object) and the cleaning sound
// plays; once the last road under them leaves, both stop.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class BrushesAnimation : public Component {
 public:
  Ref<GameObject> CleaningSound;  // the object with the looping cleaning sound

  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void onDisable() override;

 private:
  void turn();
  void stop();

  // Road colliders inside the trigger: a brush crossing from one road slab
  // to the next keeps turning.
  int roadsUnder_ = 0;
};

}  // namespace dc
