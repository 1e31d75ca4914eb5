#pragma once
// The second garbage truck's jobs in the career city, one routine a job
// step: switch the sweeper on, sweep patches on their lanes, back up to a
// bucket and load it, dump at the yard's second bay and leave it. The
// truck is driven through its own inputs by the driver given; routes run
// on the right-hand lane and always go on forward from where the truck
// points, arriving on the lane a patch or a bucket lies beside. A
// congratulation dialog that comes up on a drive gets its OK. A step that
// cannot go through throws PlayStopped.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace dc {
class GameObject;
}

namespace dc::driver {
class RoadGraph;
class TruckDriver;
struct Route;
}  // namespace dc::driver

namespace dc::autoplay {

class Screen;

class BucketTruckJobs {
 public:
  static constexpr const char* kTruck = "Vehicles/BucketTruck";
  static constexpr const char* kSweeperButton = "Vehicles/BucketTruck/Hud/Canvas/Sweeper";
  static constexpr const char* kPickUp = "Vehicles/BucketTruck/JobHud/PickUpButton";
  static constexpr const char* kTip = "Vehicles/BucketTruck/JobHud/DumpButton";
  static constexpr const char* kDriveHud = "Vehicles/BucketTruck/Hud/Canvas";
  static constexpr const char* kBucket = "Jobs/Bucket";
  static constexpr const char* kEntry = "GarbageYard/Truck2Entry";
  static constexpr const char* kTipped = "GarbageYard/Truck2Tipped";
  static constexpr float kTurnRadius = 9;
  static constexpr float kPassBy = -1.5f;  // lateral offset that keeps the hull out of a bucket's volume

  // The game times of the dump at the second bay.
  struct DumpTimes {
    double tipped = 0, released = 0, rearmed = 0;
    bool heldAtTip = false, entryArmedAtTip = false;  // when the tip button showed
  };
  // What the bucket's pick-up found.
  struct BucketLoad {
    bool heldAtButton = false;  // the job held the truck when the pick-up button showed
    float sliderBefore = 0;
  };

  BucketTruckJobs(Screen& screen, const driver::RoadGraph& roads, driver::TruckDriver& driver);

  // The loaded level's object at `rest` under it, and its dialog.
  static std::string levelPath(const std::string& rest);
  static std::string congrats() { return levelPath("Canvas/CongratsDialog"); }

  GameObject& truck() const;
  bool kinematic() const;
  // A yard volume that is out and switched on.
  bool armed(const std::string& path) const;
  // The spawn point the bucket stands at; -1 with none out, or at a spawn
  // point numbered `after` or lower (the levels put their buckets out in
  // the order of their spawn points; the one just loaded may stand a frame longer).
  int bucketSpawn(int after = -1) const;

  // Drives a route to its end.
  void drive(const driver::Route& route, double limit, const std::string& what);
  // The dialog's OK.
  static void pressOk(Screen& screen);
  // The sweeper's switch on the HUD: the brushes down and the water on.
  void switchSweeperOn();
  // Over each patch in turn on the lane it lies on, stopping a little past the last.
  void sweep(const std::vector<int>& patches);
  // Along the bucket's lane past it, clear of its volume, back onto the
  // lane ahead of it; backs up until the pick-up button shows, presses it
  // and waits until the truck is handed back with the slider moved on.
  BucketLoad loadBucket(int spawn);
  // To the yard, round inside it onto the second bay's line and back in
  // until the yard takes the truck; holds the tip button until the rear
  // reaches the tipped volume, waits for the release and (unless told not
  // to, so that the truck can leave before the re-armed yard takes it back
  // in) the re-arm.
  DumpTimes dumpAtYard(bool waitForRearm = true);
  // Forward out of the second bay, round to the gate and right onto the far
  // lane of the gate's street, a little way along it.
  void leaveYard();

  // The centre line from `from`, leaving along `depart`, to `to`, arriving along `arrive`.
  std::vector<Vec2> wayFrom(Vec3 from, Vec2 depart, Vec3 to, Vec2 arrive) const;
  // As wayFrom, from where the truck stands, going on the way it faces.
  std::vector<Vec2> wayFromHere(Vec3 to, Vec2 arrive) const;
  static std::vector<Vec2> laneOf(const std::vector<Vec2>& centre);

 private:
  Screen& screen_;
  const driver::RoadGraph& roads_;
  driver::TruckDriver& driver_;
};

}  // namespace dc::autoplay
