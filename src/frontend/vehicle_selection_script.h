#pragma once
// The vehicle panel of "LevelSelection": preview models flipped with two
// arrow buttons.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

namespace dc {

// Previews under `vehicles`, by child index:
//   0 first garbage truck, children 0 and 1 one per paint
//   1 second garbage truck, children 0 and 1 one per paint
//   2 helicopter
//   3 free-mode showroom, five children (entries in the .cpp)
// Career: the level fixes the vehicle and the arrows toggle the truck's paint.
// Free: the showroom opens on its first entry and the arrows cycle it; the
// entry shown is the vehicle chosen, written to `vehicle` and `texture`.
// `vehicleName` names the vehicle chosen and its paint; the previews turn on
// their turntable about the root's up axis.
class VehicleSelectionScript : public Component {
 public:
  static constexpr int kShowroomEntries = 5;
  static constexpr float kTurnDegreesPerSecond = 24;

  Ref<GameObject> vehicles;
  Ref<Text> vehicleName;
  Ref<GameObject> loadingImage;
  Ref<AudioSource> buttonClick;

  void start() override;
  void update() override;

  // side 0: previous, 1: next (free mode); career mode ignores it.
  void NextVehicle(int side);
  void hookGoBackToGameMode();
  void hookGoToVehicleSelection();

  int showroomIndex() const noexcept { return vehicleIndex; }
  // What the name label says for a vehicle code and paint; empty for an
  // unknown vehicle.
  static std::string_view nameOf(int vehicle, int texture) noexcept;

 private:
  void showPreview();
  void showName();
  void turnPreview();
  void togglePaint(int& paintIndex, int truckChild);
  // Writes the vehicle (and paint) of the current showroom entry and shows
  // that entry alone.
  void chooseShowroomEntry();

  int vehicleIndex = 0;
  float yaw_ = 0;  // degrees about the previews' up axis
  int truck1Index = 0;
  int truck2Index = 0;
};

}  // namespace dc
