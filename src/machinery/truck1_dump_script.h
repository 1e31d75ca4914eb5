#pragma once
// The first garbage truck's dump button at the yard: one press tips the body
// with its sound and falling garbage; after the tipping the truck is handed
// back and the load counts as dumped.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"

namespace dc {

class Truck1DumpScript : public Component {
 public:
  static constexpr double kGarbageFallWait = 4;  // seconds of game time
  static constexpr double kSettleWait = 2;       // then the truck is released

  Ref<AudioSource> garbageThrow;
  Ref<GameObject> truckObject;  // carries the tipping clip
  Ref<GameObject> truckControls;
  Ref<GameObject> truckDumpButton;
  Ref<GameObject> garbageDumpCamera;
  Ref<GameObject> truckMainCamera;
  Ref<GameObject> garbageParticles;

  void OnDumpButtonClick();

 private:
  Coroutine releaseTruck();
};

}  // namespace dc
