/*
 * Turns each step of the truck's work into a path of ground points, gives it to the truck driver
 * and waits on the screen for the game to react. Centre lines come from the road graph through
 * wayFrom, laneOf shifts them onto the driving lane, and drive follows the result; points placed
 * by hand are added after laneOf, since they already are lane positions. Loading and dumping
 * finish in reverse, where a button showing, not arrival, ends the wait. The screen, road graph
 * and driver are held by reference and have to outlive this object.
 */
#include "autoplay/bucket_truck_jobs.h"

#include <fmt/core.h>

#include <optional>
#include <utility>

#include "autoplay/drive_loop.h"
#include "autoplay/road_graph.h"
#include "autoplay/screen.h"
#include "autoplay/truck_driver.h"
#include "controls/slider_script.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "state/game_constants.h"

namespace dc::autoplay {

namespace {

Vec3 onGround(Vec2 p) { return Vec3(p.x, 0, p.y); }

}  // namespace

BucketTruckJobs::BucketTruckJobs(Screen& screen, const driver::RoadGraph& roads, driver::TruckDriver& driver)
    : screen_(screen), roads_(roads), driver_(driver) {}

// loadedLevel counts from 0 and the scene's levels from 1, so a loadedLevel of 3 gives
// "Levels/Level4/".
std::string BucketTruckJobs::levelPath(const std::string& rest) {
  return "Levels/Level" + std::to_string(GameConstants::loadedLevel + 1) + "/" + rest;
}

GameObject& BucketTruckJobs::truck() const { return driver_.truck(); }
bool BucketTruckJobs::kinematic() const { return screen_.need<Rigidbody>(truck(), "Rigidbody").isKinematic(); }

// A missing object or one without a box collider also counts as not armed, so a wait for a volume
// to go off ends in those cases too.
bool BucketTruckJobs::armed(const std::string& path) const {
  const GameObject* g = screen_.find(path);
  const BoxCollider* trigger = g ? g->getComponent<BoxCollider>() : nullptr;
  return trigger && g->activeInHierarchy() && trigger->enabled();
}

// The bucket is matched to a spawn point by position, within 0.01, and the number is the point's
// name, not its child index. With `after` at 2, a bucket at point 2 gives -1 and one at point 3
// gives 3.
int BucketTruckJobs::bucketSpawn(int after) const {
  const GameObject* bucket = screen_.find(kBucket);
  const GameObject* spots = screen_.find(levelPath("SpawnPoints"));
  if (!bucket || !bucket->activeInHierarchy() || !spots) return -1;
  for (std::size_t i = 0; i < spots->childCount(); ++i)
    if (glm::distance(spots->child(i)->position(), bucket->position()) < 0.01f) {
      // std::stoi throws on a name that does not begin with a number, so spawn points have to be
      // named by their numbers.
      const int k = std::stoi(spots->child(i)->name());
      return k > after ? k : -1;
    }
  return -1;
}

std::vector<Vec2> BucketTruckJobs::wayFromHere(Vec3 to, Vec2 arrive) const {
  return wayFrom(truck().position(), driver::ground(truck().forward()), to, arrive);
}

std::vector<Vec2> BucketTruckJobs::wayFrom(Vec3 from, Vec2 depart, Vec3 to, Vec2 arrive) const {
  std::optional<std::vector<Vec2>> way = roads_.way(from, depart, to, arrive);
  // stuck has to leave by throwing, because the next line dereferences `way` unchecked.
  if (!way) screen_.stuck(fmt::format("no path on the navigation mesh to {:.1f}, {:.1f}", to.x, to.z));
  return std::move(*way);
}

std::vector<Vec2> BucketTruckJobs::laneOf(const std::vector<Vec2>& centre) {
  return driver::lanePath(centre, kTurnRadius);
}

// The route is handed over once and stays in force while dialogs are dealt with. Each OK starts a
// new wait with the full `limit`, so the limit bounds one wait and not the whole drive.
void BucketTruckJobs::drive(const driver::Route& route, double limit, const std::string& what) {
  driver_.follow(route);
  for (;;) {
    screen_.waitFor([&] { return driver_.done() || screen_.shown(congrats()); }, limit, what);
    if (!screen_.shown(congrats())) break;
    pressOk(screen_);
  }
  // The driver can be done without having arrived, so arrival is asked for separately.
  if (!driver_.arrived())
    screen_.stuck(fmt::format("stuck on the way to {} at {:.1f}, {:.1f} (game speed {:g}{})", what,
                              truck().position().x, truck().position().z, Time::timeScale(),
                              kinematic() ? ", held by a job" : ""));
}

void BucketTruckJobs::pressOk(Screen& screen) {
  screen.tap(congrats() + "/Ok");
  if (screen.shown(congrats())) screen.stuck("the dialog stays up after its OK");
}

void BucketTruckJobs::switchSweeperOn() {
  screen_.tap(kSweeperButton);
  if (!screen_.need<SliderScript>(truck(), "SliderScript").cleaningAnimation)
    screen_.stuck("the sweeper did not start");
  screen_.loop().run(0.1);
}

// The legs are chained into one route, each starting where the last ended and facing along that
// patch's lane, so the truck does not stop between patches and the 600 limit covers them all.
void BucketTruckJobs::sweep(const std::vector<int>& patches) {
  std::vector<Vec2> centre;
  Vec3 from = truck().position();
  Vec2 facing = driver::ground(truck().forward());
  for (int i : patches) {
    const Vec3 patch = screen_.get(levelPath("Patches/" + std::to_string(i))).position();
    const Vec2 lane = roads_.laneHeading(patch);
    // The leg's end lies 6 units beyond the patch, so that the truck runs over it instead of
    // stopping on it.
    const Vec3 past = onGround(roads_.alongLane(patch, lane, 6));
    for (Vec2 p : wayFrom(from, facing, past, lane)) centre.push_back(p);
    from = past;
    facing = lane;
  }
  drive(driver::routeAlong(laneOf(centre)), 600, "the patches");
  screen_.loop().run(0.5);
}

BucketTruckJobs::BucketLoad BucketTruckJobs::loadBucket(int spawn) {
  BucketLoad load;
  const GameObject& point = screen_.get(levelPath("SpawnPoints/" + std::to_string(spawn)));
  screen_.waitFor(
      [&] {
        return screen_.shown(kBucket) && glm::distance(screen_.get(kBucket).position(), point.position()) < 0.01f;
      },
      1, "the bucket at spawn point " + std::to_string(spawn));
  const Vec3 spot = point.position();
  const Vec2 heading = roads_.laneHeading(spot);
  // `along` is measured from the bucket in the lane's direction: -30 lies before it, 34 past it.
  const auto beside = [&](float along, float lateral) { return roads_.alongLane(spot, heading, along, lateral); };
  std::vector<Vec2> lane = laneOf(wayFromHere(onGround(beside(-30, 0)), heading));
  for (auto [along, lateral] :
       {std::pair{-14.0f, kPassBy}, {10.0f, kPassBy}, {28.0f, driver::kLaneOffset}, {34.0f, driver::kLaneOffset}})
    lane.push_back(beside(along, lateral));
  drive(driver::routeAlong(lane), 600, "bucket " + std::to_string(spawn));
  if (!screen_.shown(kBucket)) screen_.stuck("passing by took the bucket");
  if (kinematic()) screen_.stuck("passing by docked");

  // From about 34 units past the bucket the truck reverses towards a point still 2 units ahead of
  // it; the button is expected on the way.
  const Vec2 behind = beside(2, driver::kLaneOffset);
  driver_.reverseTo(Vec3(behind.x, truck().position().y, behind.y));
  screen_.waitFor([&] { return screen_.shown(kPickUp); }, 30, "the pick-up button");
  load.heldAtButton = kinematic();
  // Read before the tap, as the wait below recognises the load by the slider rising above this
  // value.
  const float before = load.sliderBefore = screen_.slider();
  screen_.tap(kPickUp);
  screen_.waitFor([&] { return screen_.slider() > before && !kinematic(); }, 15, "the truck handed back");
  driver_.hold();
  return load;
}

BucketTruckJobs::DumpTimes BucketTruckJobs::dumpAtYard(bool waitForRearm) {
  DumpTimes t;
  const GameObject& yard = screen_.get(kYard);
  const Vec3 gate = yard.transformPoint(Vec3(0, 0, -48));  // on the gate's street
  // The gate's street, entered from whichever end is nearer by the streets.
  std::vector<Vec2> centre = wayFromHere(gate, Vec2(0));
  const auto local = [&](float x, float z) { return driver::ground(yard.transformPoint(Vec3(x, 0, z))); };
  // This point inside the gate gives laneOf a turn off the street to shape; the lane's last point
  // is then dropped and the hand-placed loop takes over from (3, -5).
  centre.push_back(local(0, -5));
  std::vector<Vec2> lane = laneOf(centre);
  lane.pop_back();
  // Round to the right onto the bay's line, facing the gate.
  for (auto [x, z] : {std::pair{3.0f, -5.0f},
                      {-1.0f, 4.0f},
                      {2.0f, 12.0f},
                      {9.0f, 16.0f},
                      {15.0f, 12.0f},
                      {16.5f, 6.0f},
                      {15.5f, 2.0f}})
    lane.push_back(local(x, z));
  drive(driver::routeAlong(lane), 600, "the yard");

  // Back in along the bay's line from where the turn ended, squaring up on
  // the way.
  const GameObject& entry = screen_.get(kEntry);
  // Only the depth reached is kept and x is set to the bay's 15: a truck that stopped at local
  // (15.8, 2.3) backs up along a line starting at (15, 2.3).
  const float endZ = yard.inverseTransformPoint(truck().position()).z;
  const Vec3 onLine = yard.transformPoint(Vec3(15, 0, endZ));
  // The aim is 6 units beyond the entry volume, so the truck is still reversing when it gets
  // there.
  const Vec3 beyond = entry.position() + yard.rotation() * Vec3(0, 0, 6);
  const float y = truck().position().y;
  driver_.reverseAlong(Vec3(onLine.x, y, onLine.z), Vec3(beyond.x, y, beyond.z));
  screen_.waitFor([&] { return screen_.shown(kTip); }, 30, "the tip button");
  t.heldAtTip = kinematic();
  t.entryArmedAtTip = armed(kEntry);

  // The button stays held while the tipped volume is armed; its going off is the sign that the
  // rear has reached it.
  screen_.holdUntil(
      kTip, [&] { return !armed(kTipped); }, 20, "the rear at the tipped volume");
  t.tipped = screen_.loop().time();
  screen_.waitFor([&] { return !kinematic() && screen_.shown(kDriveHud); }, 15, "the release");
  t.released = screen_.loop().time();
  // On this early return `rearmed` stays 0, which means not measured.
  if (!waitForRearm) return t;
  screen_.waitFor([&] { return armed(kEntry); }, 15, "the yard's re-arm");
  t.rearmed = screen_.loop().time();
  return t;
}

// The points are in the yard's own frame and already form the driving line, so they skip laneOf.
// The path begins at the truck's position and needs the truck released by the dump first.
void BucketTruckJobs::leaveYard() {
  const GameObject& yard = screen_.get(kYard);
  const auto local = [&](float x, float z) { return driver::ground(yard.transformPoint(Vec3(x, 0, z))); };
  std::vector<Vec2> lane{driver::ground(truck().position())};
  for (auto [x, z] : {std::pair{15.0f, 18.0f},
                      {14.0f, 8.0f},
                      {9.0f, 0.0f},
                      {3.0f, -6.0f},
                      {0.0f, -14.0f},
                      {0.0f, -38.0f},
                      {-2.0f, -44.0f},
                      {-6.0f, -47.0f},
                      {-12.0f, -47.0f},
                      {-24.0f, -47.0f}})
    lane.push_back(local(x, z));
  drive(driver::routeAlong(lane), 120, "the street out of the yard");
}

}  // namespace dc::autoplay
