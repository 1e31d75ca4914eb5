// Every place a level sends the player can be got to from the level's start
// in the real city: the trucks driven on the roads by their own inputs, the
// helicopter flown by its own controls, each stop in visiting order from the
// one before. The job machinery at the sites (the drum and the bucket, the
// dirty patches, the containers and drop zones) is taken out first so that
// nothing holds the vehicle on arrival or stops play on the way (five patches
// swept hold play on a dialog): the play tests do the jobs, this covers the
// way there.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/heli_pilot.h"
#include "autoplay/truck_driver.h"
#include "career/career_city.h"
#include "career/level_stops.h"
#include "platform/core/game_object.h"

namespace dc::test {
namespace {

using driver::ground;
using Kind = LevelStop::Kind;

// How near counts as there, over the ground. A route ends at the lane point
// nearest the site, maybe on the far lane: a drum or bucket in a parking
// lane is then 9.5 m off, a patch on a driving lane 6 m, and the yard's gate
// (10 m back from its street's centre line) 13 m.
float reach(Kind kind) {
  switch (kind) {
    case Kind::Bin:
    case Kind::Bucket:
      return 10;
    case Kind::Patch:
      return 6.5f;
    case Kind::Yard:
      return 14;
    default:
      return 3;  // a start; the helicopter hovering over its site
  }
}

class Reachability : public CareerCity, public ::testing::WithParamInterface<int> {
 protected:
  static constexpr const char* kVehicles[] = {kDrumTruck, kBucketTruck, kHeli};
  static constexpr float kGateBack = 40;  // m from the yard's centre to its gate, on its local -z

  int vehicle = -1;
  std::unique_ptr<driver::TruckDriver> truck;
  std::unique_ptr<driver::HeliPilot> heli;

  std::string levelPath() const { return "Levels/Level" + std::to_string(GetParam()); }

  void takeOutTheJobs() {
    for (const std::string& path :
         {std::string("Jobs/Drum"), std::string("Jobs/Bucket"), levelPath() + "/Patches", levelPath() + "/Containers",
          levelPath() + "/SecondContainer", levelPath() + "/DropZone", levelPath() + "/DropZone2"})
      if (GameObject* g = find(path)) g->setActive(false);
  }

  // The vehicle of a stop brought out, the one before put away, as a level
  // changing vehicle does.
  void board(int next) {
    if (next == vehicle) return;
    if (vehicle >= 0) get(kVehicles[vehicle]).setActive(false);
    GameObject& v = get(kVehicles[next]);
    v.setActive(true);
    loop = std::make_unique<driver::DriveLoop>(*engine, kFrame);
    truck.reset();
    heli.reset();
    if (next == 2) {
      heli = std::make_unique<driver::HeliPilot>(v, engine->input());
      loop->add(*heli);
    } else {
      truck = std::make_unique<driver::TruckDriver>(v);
      loop->add(*truck);
    }
    vehicle = next;
    run(0.5);  // settled on its wheels or skids
  }

  Vec3 position() const { return heli ? heli->position() : truck->position(); }

  // Where a truck goes for a stop: the site itself, or the yard's gate.
  Vec3 truckGoal(const LevelStop& stop) const {
    if (stop.kind != Kind::Yard) return stop.position;
    const GameObject& yard = get(kYard);
    return yard.position() + yard.rotation() * Vec3(0, 0, -kGateBack);
  }

  void drive(const LevelStop& stop) {
    const Vec3 goal = truckGoal(stop);
    const Vec3 ahead = truck->truck().forward();
    // Off the way the truck faces (it cannot turn round in a street), to
    // either lane of the site's street.
    const auto route = roads->route(truck->position(), ground(ahead), goal, Vec2(0));
    ASSERT_TRUE(route) << "no road leads there";
    truck->follow(*route);
    runUntil([&] { return truck->done(); }, 60 + route->length / 3, "the truck to get there");
    const Vec2 at = ground(truck->position());
    EXPECT_TRUE(truck->arrived()) << fmt::format("stuck at ({:.1f}, {:.1f})", at.x, at.y);
    EXPECT_LT(glm::distance(ground(truck->position()), ground(goal)), reach(stop.kind));
  }

  void fly(const LevelStop& stop) {
    EXPECT_EQ(stop.object.rfind(levelPath() + "/", 0), 0u) << "the site is not the level's own";
    heli->flyTo(stop.position);
    runUntil([&] { return heli->hovering(); }, 300, "the helicopter to hover there");
    EXPECT_LT(glm::distance(ground(heli->position()), ground(stop.position)), reach(stop.kind));
  }
};

TEST_P(Reachability, EveryStopInVisitingOrder) {
  openLevel(GetParam());
  const std::vector<LevelStop> stops = levelStops(get(levelPath()));
  ASSERT_GE(stops.size(), 2u);
  ASSERT_EQ(stops.front().kind, Kind::Start);
  takeOutTheJobs();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const LevelStop& stop = stops[i];
    SCOPED_TRACE(fmt::format("stop {}: {} of vehicle {} at ({}, {}) {}", i, levelStopKindName(stop.kind), stop.vehicle,
                             stop.position.x, stop.position.z, stop.object));
    ASSERT_NO_FATAL_FAILURE(board(stop.vehicle));
    if (stop.kind == Kind::Start)
      EXPECT_LT(glm::distance(ground(position()), ground(stop.position)), reach(stop.kind));
    else if (heli)
      ASSERT_NO_FATAL_FAILURE(fly(stop));
    else
      ASSERT_NO_FATAL_FAILURE(drive(stop));
    ASSERT_FALSE(shown(kLevelFailed)) << "crashed on the way";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Reachability, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace dc::test
