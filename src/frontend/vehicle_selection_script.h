#pragma once
// The vehicle panel of "LevelSelection": preview models flipped with two
// arrow buttons.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"

namespace dc {

// Previews under `vehicles`, by child index:
//   0 first garbage truck, children 0 and 1 one per paint
//   1 second garbage truck, children 0 and 1 one per paint
//   2 helicopter
//   3 free-mode showroom, five children (entries in the .cpp)
// Career: the level fixes the vehicle and the arrows toggle the truck's paint.
// Free: the showroom opens on its first entry and the arrows cycle it; the
// entry shown is the vehicle chosen, written to `vehicle` and `texture`.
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
  // Writes the vehicle (and paint) of the current showroom entry and shows
  // that entry alone.
  void chooseShowroomEntry();

  int vehicleIndex = 0;
  int truck1Index = 0;
  int truck2Index = 0;
};

}  // namespace dc
