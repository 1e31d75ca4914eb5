// The route line on the road and on the minimap, the compass target and the
// scrolling texture.
#include "navigation/map_path_creator.h"

#include "navigation/change_map_target.h"
#include "navigation/road_scene.h"
#include "navigation/texture_uv_offset.h"
#include "platform/media/render.h"
#include "platform/vehicles/minimap_compass.h"
#include "state/game_constants.h"

namespace dc::test {
namespace {

// Runs a route drawer over a small set of roads and checks its two lines, its static instance and
// its static path event. The fixture wires the creator up and subscribes to the event, but leaves
// run() to each test, so settings can still be changed before the first frame. The tests then move
// an end, swap the target or change a setting, step some frames and compare the lines with a path
// computed directly for the same ends. A second, smaller fixture checks which vehicle the compass
// follows and how a texture offset scrolls.
class RouteLine : public RoadScene {
 protected:
  GameObject* vehicle = nullptr;
  GameObject* target = nullptr;
  LineRenderer* map = nullptr;
  LineRenderer* onRoad = nullptr;
  mapPathCreator* creator = nullptr;
  int events = 0;
  LineRenderer* eventLine = nullptr;

  void SetUp() override {
    open();
    // The first creator to wake takes the static instance, so one left from an earlier test would
    // keep this one from registering.
    mapPathCreator::instance.reset();
    uRoads();
    vehicle = obj("Vehicle");
    vehicle->setPosition(Vec3(5, 1, 0));
    target = obj("Target");
    target->setPosition(Vec3(5, 0, 100));
    map = obj("MapLine")->addComponent<LineRenderer>();
    onRoad = obj("RoadLine")->addComponent<LineRenderer>();
    GameObject* host = obj("Route");
    // Waking sets the widths of the two lines, so the host stays inactive until they are assigned.
    host->setActive(false);
    creator = host->addComponent<mapPathCreator>();
    creator->minimapLineRenderer = map;
    creator->onRoadLineRenderer = onRoad;
    creator->onRoadYPosition = 0.3f;
    creator->StartTransform = vehicle;
    creator->EndTransform = target;
    host->setActive(true);
    // Subscribed before run(), so `events` counts the first route as well.
    mapPathCreator::pathCalculationStartedEvent.subscribe(host, [this](bool started, LineRenderer* line) {
      EXPECT_TRUE(started);
      eventLine = line;
      ++events;
    });
  }
  void TearDown() override {
    // The handler captures this fixture, which is gone after the test; it must not stay in the
    // static event.
    mapPathCreator::pathCalculationStartedEvent.clear();
    mapPathCreator::instance.reset();
    RoadScene::TearDown();
  }
  // Uses the positions at the moment of the call, so ask for it after moving an end. It knows only
  // `target`, not an object given to SetTarget.
  NavMeshPath expected() const { return path(vehicle->position(), target->position()); }
  void expectLinesOn(const NavMeshPath& p) const {
    ASSERT_GE(p.corners.size(), 2u);
    // The loop below indexes both lines by the path's corners, so the counts are asserted first. A
    // failed assertion leaves only this helper, not the calling test.
    ASSERT_EQ(map->positionCount(), p.corners.size());
    ASSERT_EQ(onRoad->positionCount(), p.corners.size());
    EXPECT_EQ(creator->wayPoint, p.corners);
    for (std::size_t i = 0; i < p.corners.size(); ++i) {
      const Vec3& c = p.corners[i];
      // Both lines take x and z from the corner and replace its height: a corner at (5, 0.05, 100)
      // becomes (5, -120, 100) on the map and (5, 0.3, 100) on the road.
      EXPECT_EQ(map->positions[i], Vec3(c.x, -120, c.z)) << i;
      EXPECT_EQ(onRoad->positions[i], Vec3(c.x, 0.3f, c.z)) << i;
    }
  }
};

TEST_F(RouteLine, WakingRegistersTheFirstAndSetsTheWidths) {
  run();
  EXPECT_EQ(mapPathCreator::instance.get(), creator);
  EXPECT_EQ(map->startWidth, 10);
  EXPECT_EQ(map->endWidth, 10);
  EXPECT_EQ(onRoad->startWidth, 5);
  EXPECT_EQ(onRoad->endWidth, 5);
  // A second creator wakes while the first is registered and must not take its place.
  mapPathCreator* second = obj("Second")->addComponent<mapPathCreator>();
  EXPECT_EQ(mapPathCreator::instance.get(), creator);
  EXPECT_NE(second, creator);
}

TEST_F(RouteLine, BothLinesTakeThePathsCorners) {
  run();
  const NavMeshPath p = expected();
  EXPECT_GE(p.corners.size(), 4u);
  expectLinesOn(p);
}

TEST_F(RouteLine, FollowsATargetThatMovesOrChanges) {
  run();
  // Nothing is called on the creator here: it has to notice by itself that the target moved.
  target->setPosition(Vec3(100, 0, 50));
  steps(1);
  expectLinesOn(expected());
  GameObject* other = obj("Other");
  other->setPosition(Vec3(60, 0, 0));
  creator->SetTarget(other);
  steps(1);
  expectLinesOn(path(vehicle->position(), other->position()));
  EXPECT_EQ(map->positionCount(), 2u);  // straight along the south road
}

TEST_F(RouteLine, ThePathEventIsRaisedOncePerTarget) {
  // Five frames raise one event. `pathEventInvoked` then stays set until a new target or a restart
  // arms the event again.
  run(5);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(eventLine, onRoad);
  EXPECT_TRUE(creator->pathEventInvoked);
  // Setting the same target again counts as a new one.
  creator->SetTarget(target);
  steps(3);
  EXPECT_EQ(events, 2);
  creator->StartCalculation(true);
  steps(1);
  EXPECT_EQ(events, 3);
}

TEST_F(RouteLine, NoRouteKeepsTheLastLineAndStillRaisesTheEvent) {
  run();
  const std::vector<Vec3> before = map->positions;
  // This arms the event again, so the count can go from 1 to 2 although no route is found.
  creator->SetTarget(target);
  creator->AreaNumber = 0;  // no area: no route
  // The target moves so that a route, if one were drawn, would differ from `before`.
  target->setPosition(Vec3(100, 0, 50));
  steps(1);
  EXPECT_EQ(map->positions, before);
  EXPECT_EQ(events, 2);
}

TEST_F(RouteLine, AMissingEndStopsTheRecomputation) {
  run();
  // Emptied by hand, so that any redraw would show as a count above zero.
  map->setPositionCount(0);
  creator->EndTransform.reset();
  steps(2);
  EXPECT_EQ(map->positionCount(), 0u);
  EXPECT_EQ(events, 1);
}

TEST_F(RouteLine, StoppedCalculationDrawsNothingNew) {
  run();
  creator->StartCalculation(false);
  target->setPosition(Vec3(100, 0, 50));
  const std::vector<Vec3> before = map->positions;
  steps(2);
  EXPECT_EQ(map->positions, before);
}

TEST_F(RouteLine, ResetEmptiesBothLinesAndTheNextFrameRedraws) {
  run();
  // Switched off directly, to show that ResetPath turns the calculation on again and does not just
  // clear the lines.
  creator->startCalculation = false;
  creator->ResetPath();
  EXPECT_EQ(map->positionCount(), 0u);
  EXPECT_EQ(onRoad->positionCount(), 0u);
  EXPECT_TRUE(creator->startCalculation);
  steps(1);
  expectLinesOn(expected());
}

TEST_F(RouteLine, EnablePathLineShowsAndHidesBoth) {
  run();
  creator->EnablePathLine(false);
  EXPECT_FALSE(map->enabled());
  EXPECT_FALSE(onRoad->enabled());
  // Restarting the calculation also brings hidden lines back.
  creator->StartCalculation(true);
  EXPECT_TRUE(map->enabled());
  EXPECT_TRUE(onRoad->enabled());
}

TEST_F(RouteLine, ShowOnRoadLineLevelsItAtTheVehicle) {
  // With this set, the road line ignores `onRoadYPosition` and lies 0.1 above the vehicle: at y =
  // 1.1 here instead of 0.3.
  creator->showOnRoadLine = true;
  run();
  const NavMeshPath p = expected();
  ASSERT_EQ(onRoad->positionCount(), p.corners.size());
  for (std::size_t i = 0; i < p.corners.size(); ++i)
    EXPECT_EQ(onRoad->positions[i], Vec3(p.corners[i].x, vehicle->position().y + 0.1f, p.corners[i].z));
}

// With an interval the route is computed again only when the target is set,
// swapped or moved, or when the interval is over; a moving start alone waits.
TEST_F(RouteLine, WithAnIntervalTheRouteWaitsForANewTargetOrTheIntervalsEnd) {
  creator->repathInterval = 1;
  run();
  const std::vector<Vec3> first = map->positions;
  vehicle->setPosition(Vec3(50, 1, 0));
  // Ten steps at fifty to the second are 0.2 s, well inside the interval of 1 s.
  steps(10);
  EXPECT_EQ(map->positions, first) << "the vehicle moved, the target stayed";
  target->setPosition(Vec3(100, 0, 50));
  steps(1);
  expectLinesOn(expected());
  GameObject* other = obj("Other");
  other->setPosition(Vec3(60, 0, 0));
  creator->SetTarget(other);
  steps(1);
  expectLinesOn(path(vehicle->position(), other->position()));
  // The last route began at x = 50. Only the start moves now, so the line must still begin there
  // after 0.5 s and begin at 30 after 1.1 s, when the interval has run out.
  vehicle->setPosition(Vec3(30, 1, 0));
  seconds(0.5);
  EXPECT_NEAR(map->positions.front().x, 50, 0.01f) << "half the interval";
  seconds(0.6);
  EXPECT_NEAR(map->positions.front().x, 30, 0.01f) << "the interval is over";
}

// ---- the compass and the texture ---------------------------------------------

class MapTarget : public RoadScene {
 protected:
  void SetUp() override { open(); }
};

TEST_F(MapTarget, TheCompassFollowsTheDrivenVehicleInTheSameFrame) {
  GameObject* t1 = obj("Truck1");
  GameObject* t2 = obj("Truck2");
  GameObject* heli = obj("Heli");
  MinimapCompass* compass = obj("Compass")->addComponent<MinimapCompass>();
  ChangeMapTarget* change = obj("Change")->addComponent<ChangeMapTarget>();
  change->MMCompass = compass;
  change->truck1 = t1;
  change->truck2 = t2;
  change->heli = heli;
  run();
  // 0 selects the first truck and 2 the helicopter; other values, 3 and -1 among them, fall to the
  // second truck. The helicopter comes first and last to show that the choice can return.
  const std::pair<int, GameObject*> table[] = {{2, heli}, {0, t1}, {1, t2}, {3, t2}, {-1, t2}, {2, heli}};
  for (const auto& [vehicle, expected] : table) {
    GameConstants::vehicle = vehicle;
    steps(1);
    EXPECT_EQ(compass->target.get(), expected) << "vehicle " << vehicle;
  }
  change->truck1 = heli;  // read once, at start
  GameConstants::vehicle = 0;
  steps(1);
  EXPECT_EQ(compass->target.get(), t1);
}

TEST_F(MapTarget, TheTextureScrollsAndReverses) {
  GameObject* line = obj("Line");
  Renderer* r = line->addComponent<Renderer>();
  TextureUVOffset* scroll = line->addComponent<TextureUVOffset>();
  scroll->scrollOfset = Vec2(1, -0.5f);
  scroll->speed = 2;
  run(50);  // one second
  // Offset is direction times speed times time: (1, -0.5) * 2 * 1 s = (2, -1). The tolerance
  // allows for about one frame, which moves x by 0.04.
  EXPECT_NEAR(scroll->offset.x, 2, 0.05f);
  EXPECT_NEAR(scroll->offset.y, -1, 0.05f);
  EXPECT_EQ(r->mainTextureOffset, scroll->offset);
  // Only the x direction is reversed, so a further second takes x back by 2 while y keeps its
  // direction.
  scroll->ChangeValueOffsetTime();
  EXPECT_EQ(scroll->scrollOfset, Vec2(-1, -0.5f));
  const Vec2 at = scroll->offset;
  steps(50);
  EXPECT_NEAR(scroll->offset.x, at.x - 2, 0.05f);
}

}  // namespace
}  // namespace dc::test
