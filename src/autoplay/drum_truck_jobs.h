#pragma once
// The first garbage truck's jobs in the career city, one routine a step:
// drive by road to the bin at a spawn point, empty it with the lifter's
// buttons, drive to the yard and back into the bay, dump the load, and out
// of the yard again. Every step drives the truck through its own inputs
// (the driver given), presses the HUD's buttons with a finger and waits
// the game's own time; a step that cannot go through throws PlayStopped.
#include <vector>

#include "platform/core/math.h"

namespace dc {
class GameObject;
}

namespace dc::driver {
class RoadGraph;
class TruckDriver;
}  // namespace dc::driver

namespace dc::autoplay {

class Screen;

class DrumTruckJobs {
 public:
  static constexpr const char* kTruck = "Vehicles/DrumTruck";
  static constexpr const char* kDriveControls = "Vehicles/DrumTruck/Hud/Canvas";
  static constexpr const char* kPickUp = "Vehicles/DrumTruck/JobHud/LiftControls/PickUpButton";
  static constexpr const char* kDrop = "Vehicles/DrumTruck/JobHud/LiftControls/DropButton";
  static constexpr const char* kDump = "Vehicles/DrumTruck/JobHud/DumpButton";
  static constexpr const char* kDrum = "Jobs/Drum";
  static constexpr const char* kDumpSign = "Jobs/Truck1DumpSign";
  static constexpr const char* kBayPose = "GarbageYard/Truck1BayPose";
  static constexpr float kPastTheBin = 12;  // the route runs on past the bin (m)

  // The game times of the lifter's job (s).
  struct BinTimes {
    double pickedUp = 0, dropShown = 0, dropped = 0, handedBack = 0;
    float sliderAtDrop = 0;  // the progress bar when the drop button showed
  };

  DrumTruckJobs(Screen& screen, const driver::RoadGraph& roads, driver::TruckDriver& driver);

  // The spawn point of the loaded level the bin stands at; -1 with no bin
  // out, or at a spawn point numbered `after` or lower (the levels put their
  // bins out in the order of their spawn points).
  int binSpawn(int after = -1) const;
  // By road to the bin at spawn point k, arriving along the spawn's lane so
  // the truck's front runs into the bin's trigger, until the pick-up button
  // shows; then holds the truck.
  void driveToBin(int k);
  // Pick up, wait for the drop button, drop, wait until the truck is handed back.
  BinTimes emptyBin();
  // By road to the yard's gate, in, round on the apron, and back into the
  // first truck's bay until the dump button shows.
  void driveToYardAndDock();
  // The dump button, then the wait until the yard hands the truck back:
  // the game time of the press.
  double dumpAtYard();
  // From the bay forward out of the gate to the kerb of the street before it.
  void driveOutOfTheYard();
  // By road along a street to `turnAt` (a point of its centre line), right
  // off it toward `into`, and on through `then`. Waits until the truck
  // arrives, gets stuck (throws) or the level ends (returns).
  void driveRightTurnOffStreet(Vec2 turnAt, Vec2 into, const std::vector<Vec2>& then);

 private:
  bool kinematic() const;

  Screen& screen_;
  const driver::RoadGraph& roads_;
  driver::TruckDriver& driver_;
};

}  // namespace dc::autoplay
