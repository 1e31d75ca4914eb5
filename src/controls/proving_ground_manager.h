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

class ChangeControls;
class DriveScript;

class ProvingGroundManager : public Component {
 public:
  // Vehicle codes, the index into `vehicles`.
  enum Vehicle : int { DrumTruck, BucketTruck, Helicopter, Tanker, CarTruck, DriveTruck, kVehicleCount };

  std::vector<Ref<GameObject>> vehicles;  // by code, all inactive in the scene
  Ref<GameObject> mainCamera;             // the overview, hidden once a vehicle is out
  Ref<ChangeControls> changeControls;     // the control sets of the garbage trucks and the helicopter
  Ref<DriveScript> driveScript;           // the drive-script truck, driven by the hooks below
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

  // The drive-script truck's pedal (1 forward, -1 backward, 0 none; its
  // engine is on from the start) and its steering (-1 .. 1 of maxSteer).
  void hookDriveAccelerator(float value);
  void hookDriveSteer(float value);

 private:
  void showControls(int code);
};

}  // namespace dc
