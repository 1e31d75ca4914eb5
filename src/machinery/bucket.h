#pragma once
// The garbage bucket as it is lifted into the second garbage truck: when it
// reaches the bottom of the hopper the truck is handed back and the job is
// reported; a "dump" volume reaching it ends the level instead.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"

namespace dc {

class ChangeSlider;

class Bucket : public Component {
 public:
  static constexpr double kReleaseWait = 1;   // seconds of game time
  static constexpr double kLevelEndWait = 3;  // seconds of game time
  static constexpr float kJackStowed = 279;   // degrees about x

  Ref<ChangeSlider> slider;
  Ref<GameObject> dummyCanObject;
  Ref<GameObject> truckObject;
  Ref<GameObject> backJack;
  Ref<GameObject> backDoor;
  Ref<GameObject> garbageCamera;
  Ref<GameObject> truckControlls;
  Ref<GameObject> pickUpButton;
  AudioClipRef dirtSound;  // kept for the scene; not played

  void onTriggerEnter(Collider& other) override;

 private:
  void reachedBottom();
  Coroutine releaseTruck();
  Coroutine endLevel();
};

}  // namespace dc
