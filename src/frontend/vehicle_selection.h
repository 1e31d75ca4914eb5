#pragma once
// The vehicle panel: preview models flipped with two arrow buttons, and a
// wheel-shaped UI element the player turns with a finger.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

namespace dc {

// Previews under `vehicles`, by child index:
//   0 first garbage truck, children 0 and 1 one per paint
//   1 second garbage truck, children 0 and 1 one per paint
//   2 helicopter
//   3 free-mode showroom, five children (entries below)
// Career: the level fixes the vehicle and the arrows toggle the truck's paint.
// Free: the arrows cycle the showroom, writing `vehicle` and `texture`.
class VehicleSelectionScript : public Component {
 public:
  static constexpr int kShowroomEntries = 5;

  Ref<GameObject> vehicles;
  Ref<GameObject> loadingImage;
  Ref<AudioSource> buttonClick;

  void start() override;
  void update() override;

  // side 0: previous, 1: next (free mode); career mode ignores it.
  void NextVehicle(int side);
  void hookGoBackToGameMode();
  void hookGoToVehicleSelection();

  int showroomIndex() const noexcept { return vehicleIndex; }

 private:
  void showPreview();
  void togglePaint(int& paintIndex, int truckChild);

  int vehicleIndex = 0;
  int truck1Index = 0;
  int truck2Index = 0;
};

// Turns its element like a steering wheel: dragging clockwise around the
// centre turns it clockwise, without limit. The pointer callbacks are owned
// by this component, so the trigger drops them when it is destroyed.
class VehicleSelectionWheel : public Component {
 public:
  static constexpr float kDeadZone = 20;  // pixels around the centre that do not turn it

  Ref<Image> UI_Element;
  Ref<VehicleSelectionWheel> carSteering;  // kept for the scene; not used
  Ref<RectTransform> rectT;
  Vec2 centerPoint{0};
  float wheelAngle = 0;      // degrees, positive clockwise
  float wheelPrevAngle = 0;  // pointer angle at the previous event
  bool wheelBeingHeld = false;

  void start() override;
  void update() override;

  void PressEvent(const PointerEventData& data);
  void DragEvent(const PointerEventData& data);
  void ReleaseEvent(const PointerEventData& data);

  // Unsigned angle in degrees (0..180) between straight up and the pointer as
  // seen from the centre.
  float pointerAngle(Vec2 position) const;
};

}  // namespace dc
