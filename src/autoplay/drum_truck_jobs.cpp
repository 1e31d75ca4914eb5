/*
 * Carries out a garbage truck's round as blocking steps: each gives the driver a route or taps a
 * button, then runs frames until the scene shows the result. The steps lean on where the last one
 * left the truck: the lifter's button shows only once the truck has reached the bin, and backing
 * into the bay starts from the pose the forward drive ends in. Progress is read from the scene,
 * through shown buttons and the truck's kinematic flag. A wait that ends because the truck stopped
 * is followed by a check of what it was for.
 */
#include "autoplay/drum_truck_jobs.h"

#include <fmt/core.h>

#include <optional>
#include <string>
#include <utility>

#include "autoplay/drive_loop.h"
#include "autoplay/road_graph.h"
#include "autoplay/screen.h"
#include "autoplay/truck_driver.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "state/game_constants.h"

namespace dc::autoplay {

namespace {

Vec2 headingOf(const GameObject& g) { return glm::normalize(driver::ground(g.forward())); }
// Ground points keep the world's z in a Vec2's y, so p.y goes to z here and the height comes
// separately.
Vec3 onGround(Vec2 p, float y) { return Vec3(p.x, y, p.y); }
// loadedLevel counts from 0 while the scene's level names count from 1: 0 gives "Levels/Level1".
std::string levelPath() { return "Levels/Level" + std::to_string(GameConstants::loadedLevel + 1); }
std::string at(Vec3 p) { return fmt::format("{:.1f}, {:.1f}", p.x, p.z); }

}  // namespace

DrumTruckJobs::DrumTruckJobs(Screen& screen, const driver::RoadGraph& roads, driver::TruckDriver& driver)
    : screen_(screen), roads_(roads), driver_(driver) {}

bool DrumTruckJobs::kinematic() const { return screen_.need<Rigidbody>(driver_.truck(), "Rigidbody").isKinematic(); }

int DrumTruckJobs::binSpawn(int after) const {
  const GameObject* drum = screen_.find(kDrum);
  const GameObject* spots = screen_.find(levelPath() + "/SpawnPoints");
  if (!drum || !drum->activeInHierarchy() || !spots) return -1;
  // The bin stands exactly on its spawn point, so a match within 1 cm finds it. The number comes
  // from the spawn point's name, not its child index, so these names must start with a number.
  for (std::size_t i = 0; i < spots->childCount(); ++i)
    if (glm::distance(spots->child(i)->position(), drum->position()) < 0.01f) {
      const int k = std::stoi(spots->child(i)->name());
      return k > after ? k : -1;
    }
  return -1;
}

void DrumTruckJobs::driveToBin(int k) {
  const GameObject& spot = screen_.get(levelPath() + "/SpawnPoints/" + std::to_string(k));
  driver::TruckDriver& d = driver_;
  const Vec2 along = headingOf(spot);
  std::optional<driver::Route> route = roads_.route(d.position(), headingOf(d.truck()), spot.position(), along);
  if (!route) screen_.stuck("no path on the navigation mesh to spawn point " + std::to_string(k));
  // Carries the path on in the spawn's direction at the same height, so the truck doesn't brake to
  // a stop before the bin. The route's length stays that of the road part: 300 m allows 300 / 3 +
  // 30 = 130 s.
  route->waypoints.push_back(route->waypoints.back() + onGround(along, 0) * kPastTheBin);
  d.follow(*route);
  screen_.waitFor([&] { return screen_.shown(kPickUp) || d.done(); }, route->length / 3 + 30,
                  "the pick-up button at spawn point " + std::to_string(k));
  // The wait also ends when the truck stops, so the button is what decides.
  if (!screen_.shown(kPickUp))
    screen_.stuck(fmt::format("the truck {} at {} short of the bin at spawn point {}",
                              d.stuck() ? "got stuck" : "stopped", at(d.position()), k));
  d.hold();
}

DrumTruckJobs::BinTimes DrumTruckJobs::emptyBin() {
  constexpr double kLiftLimit = 8.8, kLowerLimit = 4.3;  // the lifter's waits and a second
  BinTimes t;
  screen_.tap(kPickUp);
  t.pickedUp = screen_.loop().time();
  screen_.waitFor([&] { return screen_.shown(kDrop); }, kLiftLimit, "the drop button");
  t.dropShown = screen_.loop().time();
  // Read before the tap, so the value belongs to the moment the button showed.
  t.sliderAtDrop = screen_.slider();
  screen_.tap(kDrop);
  t.dropped = screen_.loop().time();
  // The truck's body is kinematic while the lifter works; its turning dynamic again marks the end
  // of the job.
  screen_.waitFor([&] { return !kinematic(); }, kLowerLimit, "the truck handed back");
  t.handedBack = screen_.loop().time();
  return t;
}

void DrumTruckJobs::driveToYardAndDock() {
  GameObject& yard = screen_.get(kYard);
  driver::TruckDriver& d = driver_;
  // In the yard's own ground frame: the gate at (0, -40), the street in
  // front of it at z = -50, the bay's pose at (-15, 21.2) facing the gate.
  // The truck keeps a lane's offset right of these lines: in at x = 3,
  // round a U-turn of 9 m and back toward the gate on the bay's line x = -15.
  const auto world = [&](float x, float z) { return driver::ground(yard.transformPoint(Vec3(x, 0, z))); };
  // These are centre line points; the lane's offset moves them right of the travel direction.
  // Going in, x = 0 becomes 3; coming back, x = -12 becomes -15, in line with the bay. The path
  // ends near z = -2 with the truck's back to the bay.
  driveRightTurnOffStreet(world(0, -50), world(0, 11), {world(-12, 11), world(-12, -2)});
  // The drive returns normally when the level ends, so a failure has to be raised here before
  // docking begins.
  screen_.stopIfFailed();
  if (screen_.shown(kDump)) screen_.stuck("docked driving forwards");

  const GameObject& pose = screen_.get(kBayPose);
  const Vec2 behind = -headingOf(pose);
  // Far enough back that the truck's rear sensor reaches into the bay.
  const Vec2 inBay = driver::ground(pose.position()) + behind * 0.8f;
  d.reverseTo(onGround(inBay, d.position().y));
  screen_.waitFor([&] { return screen_.shown(kDump) || d.done(); }, 40, "backing into the bay");
  if (!screen_.shown(kDump)) screen_.stuck("backed up to " + at(d.position()) + " and missed the bay");
  d.hold();
}

double DrumTruckJobs::dumpAtYard() {
  constexpr double kReleaseLimit = 7;  // the dump's wait and a second
  screen_.tap(kDump);
  const double pressed = screen_.loop().time();
  screen_.waitFor([&] { return !kinematic(); }, kReleaseLimit, "the truck released after the dump");
  return pressed;
}

void DrumTruckJobs::driveOutOfTheYard() {
  GameObject& yard = screen_.get(kYard);
  driver::TruckDriver& d = driver_;
  // In the yard's own ground frame, as driveToYardAndDock: the bay's line
  // x = -15 toward the gate at (0, -40), out on the right of the driveway.
  std::vector<Vec2> way{driver::ground(d.position())};
  // These points are driven as given, without a lane offset, so x = -3 already holds the right
  // side. The last one, z = -44, lies between the gate at -40 and the street's centre line at -50.
  for (auto [x, z] : {std::pair{-15.0f, 8.0f}, {-10.0f, -8.0f}, {-3.0f, -24.0f}, {-3.0f, -44.0f}})
    way.push_back(driver::ground(yard.transformPoint(Vec3(x, 0, z))));
  const driver::Route r = driver::routeAlong(way, d.position().y);
  d.follow(r);
  screen_.waitFor([&] { return d.done(); }, r.length / 2 + 20, "the way out of the yard");
  // done() is also true for a truck that gave up, so arrival is checked separately.
  if (!d.arrived()) screen_.stuck("stuck at " + at(d.position()) + " on the way out");
}

void DrumTruckJobs::driveRightTurnOffStreet(Vec2 turnAt, Vec2 into, const std::vector<Vec2>& then) {
  driver::TruckDriver& d = driver_;
  const Vec2 in = glm::normalize(into - turnAt);
  // In the yard's frame, turning in along (0, 1) gives a street direction of (-1, 0), and the
  // approach to (0, -50) starts 15 m earlier at (15, -50).
  const Vec2 along(-in.y, in.x);  // the street's way whose right turn leads in
  const Vec2 approach = turnAt - along * 15.0f;
  std::optional<driver::Route> route = roads_.route(d.position(), headingOf(d.truck()), onGround(approach, 0), along);
  if (!route)
    screen_.stuck(fmt::format("no path on the navigation mesh to the turn at {:.1f}, {:.1f}", turnAt.x, turnAt.y));
  std::vector<Vec2> centre{approach, turnAt, into};
  centre.insert(centre.end(), then.begin(), then.end());
  const float y = route->waypoints.back().y;
  const std::vector<Vec2> off = driver::lanePath(centre, 9);
  // The road route already ends at the approach, so the first lane point only serves to measure
  // the first stretch. The added length counts toward the time limit below.
  for (std::size_t i = 1; i < off.size(); ++i) {
    route->length += glm::distance(off[i - 1], off[i]);
    route->waypoints.push_back(onGround(off[i], y));
  }
  d.follow(*route);
  screen_.waitFor([&] { return d.done() || GameConstants::crashed || screen_.shown(kLevelFailed); },
                  route->length / 3 + 30, "the drive off the street", false);
  if (d.stuck()) screen_.stuck("stuck at " + at(d.position()));
}

}  // namespace dc::autoplay
