#pragma once
// The second garbage truck's bucket loader, on a trigger volume that covers
// the ground behind and beside the truck's rear: it keeps the garbage buckets
// standing in reach, and Lift (the pick-up button) carries the nearest one
// into the hopper, holds it there while it empties, and puts it back out of
// sight where it stood. The bucket's own trigger meeting the hopper's bottom
// finishes the job.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class Bucket;

class BucketLoader : public Component {
 public:
  Ref<GameObject> hopper;  // the bucket's base is carried to this object's position
  float liftTime = 2;      // seconds of game time from the ground to the hopper
  float holdTime = 2;      // seconds in the hopper before the bucket is put away

  void Lift();

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  Bucket* nearestInReach() const;
  Coroutine carry(Ref<GameObject> bucket);

  std::vector<Ref<Bucket>> inReach_;
  bool lifting_ = false;
};

}  // namespace dc
