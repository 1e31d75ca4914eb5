#pragma once
// The second garbage truck's bucket loader: Lift (the pick-up button) carries
// the nearest garbage bucket within reach of the hopper into it, holds it
// there while it empties, and puts it back where it stood, ready for the
// next time its site is armed. The bucket's own trigger meeting the hopper's
// bottom finishes the job. The first lift also shows `cutScene`, when set:
// the truck's bucket cut-scene, which plays that lift from the side once in
// the truck's life (it starts when its object first becomes active).
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class BucketLoader : public Component {
 public:
  static constexpr const char* kBucketTag = "GarbageBucket";  // the tag of a liftable bucket

  Ref<GameObject> hopper;    // the bucket's base is carried to this object's position
  Ref<GameObject> cutScene;  // activated as the first lift starts (optional)
  float reach = 8;           // metres from the hopper to a bucket that can be lifted
  float liftTime = 2;        // seconds of game time from the ground to the hopper
  float holdTime = 2;        // seconds in the hopper before the bucket is put back

  void Lift();

 private:
  GameObject* nearestInReach() const;
  Coroutine carry(Ref<GameObject> bucket);

  bool lifting_ = false;
  bool cutSceneShown_ = false;
};

}  // namespace dc
