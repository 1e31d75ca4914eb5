#pragma once
// The first garbage truck's front bin lifter, once a drum has docked: the
// pick-up button lifts the drum and empties it into the truck, the drop
// button puts it back down and hands the truck back to the player. A drum
// emptied in career mode moves the progress slider one step; in free mode it
// raises the flags the free-mode manager respawns drums by.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class ChangeSlider;

class AnimateLifter : public Component {
 public:
  // Seconds of game time: from the pick-up press the lifter reaches the drum,
  // tips it over the hopper, lets the garbage fall; from the drop press it
  // sets the drum down, then lets the truck go.
  static constexpr double kReachDrumWait = 3.15;
  static constexpr double kTipDrumWait = 3.15;
  static constexpr double kGarbageFallWait = 1.5;
  static constexpr double kSetDownWait = 1.3;
  static constexpr double kReleaseWait = 2;

  // Indices into truckComponents.
  static constexpr std::size_t kTruckBody = 0;  // rigid body and the lifter clips
  static constexpr std::size_t kHeldDrum = 2;   // the drum as it rides on the lifter
  static constexpr std::size_t kReleased = 3;   // shown again when the truck is released

  Ref<ChangeSlider> slider;
  Ref<GameObject> pickUpButton;
  Ref<GameObject> dropButton;
  std::vector<Ref<GameObject>> truckComponents;
  Ref<GameObject> garbageDummyDrum;
  Ref<GameObject> garbageParticle;
  Ref<GameObject> garbageCamera;
  Ref<GameObject> mainCamera;
  // Kept for the scene; not read.
  Ref<GameObject> garbageDrum;
  Ref<GameObject> truckControls;
  bool isFirstTaskRunning = false;
  bool isSecondTaskRunning = false;

  void onClickPickUpButton();
  void onClickDropButton();

 private:
  Coroutine liftDrum();
  Coroutine lowerDrum();
  void releaseTruck();
};

}  // namespace dc
