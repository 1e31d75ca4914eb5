/*
 * Runs the dump as a timed sequence, from the button press to the truck's release.
 * OnDumpButtonClick() starts the clip, sound and particles, then releaseTruck() undoes the dumping
 * view step by step. Each stage runs only if the one before it succeeded.
 */
#include "machinery/truck1_dump_script.h"

#include <string_view>

#include "machinery/machinery_refs.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

using machinery::setActive;

namespace {
constexpr std::string_view kTipClip = "Take 0012";
}

void Truck1DumpScript::OnDumpButtonClick() {
  // Set before the checks, so it is true even when the press goes no further.
  GameConstants::ifHidePanel = true;
  GameObject* truck = truckObject.get();
  Animation* tip = truck ? truck->getComponent<Animation>() : nullptr;
  if (!tip) return;
  tip->play(kTipClip);
  AudioSource* sound = garbageThrow.get();
  if (!sound) return;
  sound->play();
  if (!setActive(garbageParticles, true)) return;
  startCoroutine(releaseTruck());
}

// The truck is released six seconds after the press: four with the particles on, two more to
// settle.
Coroutine Truck1DumpScript::releaseTruck() {
  co_await wait(kGarbageFallWait);
  if (!setActive(garbageParticles, false)) co_return;
  co_await wait(kSettleWait);
  if (!setActive(garbageDumpCamera, false) || !setActive(truckMainCamera, true)) co_return;
  if (!setActive(truckDumpButton, false) || !setActive(truckControls, true)) co_return;
  // Physics takes the truck back only after its controls are on, and isDrumDroped is set last, so
  // it marks a completed release.
  if (!machinery::setKinematic(truckObject, false)) co_return;
  GameConstants::isDrumDroped = true;
  // Outside free mode this sequence leaves ifHidePanel true.
  if (machinery::inFreeMode()) GameConstants::ifHidePanel = false;
}

DC_REGISTER(Truck1DumpScript, c) {
  c.field("garbageThrow", &Truck1DumpScript::garbageThrow)
      .field("truckObject", &Truck1DumpScript::truckObject)
      .field("truckControls", &Truck1DumpScript::truckControls)
      .field("truckDumpButton", &Truck1DumpScript::truckDumpButton)
      .field("garbageDumpCamera", &Truck1DumpScript::garbageDumpCamera)
      .field("truckMainCamera", &Truck1DumpScript::truckMainCamera)
      .field("garbageParticles", &Truck1DumpScript::garbageParticles)
      .method("OnDumpButtonClick", &Truck1DumpScript::OnDumpButtonClick);
}

}  // namespace dc
