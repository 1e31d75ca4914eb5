#pragma once
// The proving ground's own manager: at start it brings out the vehicle that
// the game state names, with its paint and its control set, and writes one
// log line naming it. It also drives the drive-script truck from its HUD,
// which has no controller of its own.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class ProvingGroundManager : public Component {
 public:
  // Vehicle codes, the index into `vehicles`.
  enum Vehicle : int { DrumTruck, BucketTruck, Helicopter, Tanker, CarTruck, DriveTruck, kVehicleCount };

  std::vector<Ref<GameObject>> vehicles;  // by code, all inactive in the scene
  Ref<GameObject> mainCamera;             // the overview, hidden once a vehicle is out
  // Paints by `texture`: the drum truck's, and the bucket truck's front and back parts.
  std::vector<std::string> truck1Textures;
  std::vector<std::string> truck2FTextures;
  std::vector<std::string> truck2BTextures;

  void start() override;

  // The vehicle brought out at start: `vehicle` of the game state, or the
  // drum truck for a code outside 0..5.
  static int chosenVehicle() noexcept;

  void ChangeTruck1Texture();
  void ChangeTruck2Texture();
};

}  // namespace dc
