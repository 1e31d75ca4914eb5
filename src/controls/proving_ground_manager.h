#pragma once
// The proving ground's own manager: at start it brings out the vehicle that
// the game state names, with its paint and its control set, and writes one
// log line naming it. It also drives the drive-script truck from its HUD,
// which has no controller of its own.
//
// The garbage trucks and the helicopter get their control set from
// ChangeControls. The tanker, the car-controller truck and the drive-script
// truck steer by `controls` here: "Steering" with the vehicle's own wheel,
// "Arrow" with the arrow buttons (`steerArrows`, calling hookSteerArrow),
// "Tilt" with the device's sideways tilt, read each frame.
//
// A player changes vehicle with the next-vehicle button and leaves with the
// back button or the back key.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class CarController;
class ChangeControls;
class DriveScript;
class SteeringDial;
class TruckDrive;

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
  // Steering of the tanker, the car-controller truck and the drive-script truck.
  Ref<TruckDrive> tankerDrive;
  Ref<CarController> carController;
  Ref<SteeringDial> tankerWheel;  // the tanker's wheel, on in "Steering" only
  Ref<SteeringDial> carWheel;     // the car-controller truck's wheel, likewise
  Ref<GameObject> steerArrows;    // the arrow buttons, shown in "Arrow" for those two

  void start() override;
  void update() override;

  // The vehicle brought out at start: `vehicle` of the game state, or the
  // drum truck for a code outside 0..5.
  static int chosenVehicle() noexcept;

  void ChangeTruck1Texture();
  void ChangeTruck2Texture();

  // The drive-script truck's pedal (1 forward, -1 backward, 0 none; its
  // engine is on from the start) and its steering (-1 .. 1 of maxSteer).
  void hookDriveAccelerator(float value);
  void hookDriveSteer(float value);
  // Arrow buttons: -1 left, 1 right, 0 released; steers whichever of the
  // tanker, the car-controller truck and the drive-script truck is out.
  void hookSteerArrow(float value);

  // The canvas's buttons: the next vehicle (the ground again, with the
  // vehicle after this one), and back to the mode menu (also the back key).
  void hookNextVehicle();
  void hookBack();

  // What steers the chosen vehicle when ChangeControls does not.
  enum class Steer { ByControlSet, Wheel, Arrows, Tilt };
  static Steer steerMode(int code) noexcept;

 private:
  void showControls(int code);
  void steerChosen(float value);  // -1 .. 1
};

}  // namespace dc
