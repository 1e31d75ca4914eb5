// The guide that points the route line and the arrow at the current
// objective: the first shown stop of the vehicle being driven.
#include "navigation/objective_guide.h"

#include "navigation/road_scene.h"
#include "platform/media/render.h"
#include "state/game_constants.h"

namespace dc::test {

namespace {

// Lays the U of roads, puts the truck at its start and wires an ObjectiveGuide to a road line, an
// arrow and two lists of stops. The tests show and hide the stop objects or switch
// GameConstants::vehicle, step the scene, then read the result through leadsTo and the road line.
// A change needs at least one step before its check, since the guide reacts while the scene runs.
class Guide : public RoadScene {
 protected:
  GameObject* truck = nullptr;
  GameObject* heli = nullptr;
  GameObject* bin = nullptr;
  GameObject* yard = nullptr;
  GameObject* container = nullptr;
  GameObject* dropZone = nullptr;
  GameObject* dropTrigger = nullptr;
  LineRenderer* onRoad = nullptr;
  mapPathCreator* route = nullptr;
  Arrow* arrow = nullptr;
  ObjectiveGuide* guide = nullptr;

  void SetUp() override {
    open();
    uRoads();
    truck = at("Truck", Vec3(5, 1, 0));
    heli = at("Heli", Vec3(0, 30, 0));
    bin = at("Bin", Vec3(100, 0, 50));
    yard = at("Yard", Vec3(5, 0, 100));
    // Listed first but hidden, so the guide has to pass it over and begin with the bin.
    yard->setActive(false);
    container = at("Container", Vec3(50, 0, 50));
    dropZone = at("DropZone", Vec3(-50, 0, 50));
    dropTrigger = obj("DropTrigger", dropZone);
    onRoad = obj("RoadLine")->addComponent<LineRenderer>();
    route = obj("Route")->addComponent<mapPathCreator>();
    route->onRoadLineRenderer = onRoad;
    arrow = obj("Arrow")->addComponent<Arrow>();
    guide = obj("Guide")->addComponent<ObjectiveGuide>();
    guide->route = route;
    guide->arrow = arrow;
    guide->truck1 = truck;
    guide->heli = heli;
    // List order is priority: with both shown, the yard wins over the bin. A stop's second member
    // is an extra object that must be active too; here it is left empty.
    guide->truck1Stops = {{yard, {}}, {bin, {}}};
    guide->heliStops = {{container, {}}, {dropZone, dropTrigger}};
    // Static state outlives a test, so each one is put back in the truck here.
    GameConstants::vehicle = 0;
  }
  GameObject* at(const std::string& name, const Vec3& p) {
    GameObject* g = obj(name);
    g->setPosition(p);
    return g;
  }
  bool leadsTo(const GameObject* target) const {
    return guide->objective() == target && arrow->target.get() == target &&
           arrow->gameObject().activeInHierarchy() == (target != nullptr);
  }
};

TEST_F(Guide, LeadsToTheFirstShownStopAndOnAsTheLevelShowsAndHidesThem) {
  run(2);
  EXPECT_TRUE(leadsTo(bin));
  ASSERT_GE(onRoad->positionCount(), 2u);
  // The bin lies at z = 50, halfway up the east road; the yard later moves the line's end to z =
  // 100.
  EXPECT_NEAR(onRoad->positions.back().z, 50, 3);
  EXPECT_EQ(arrow->gameObject().position(), truck->position() + Vec3(0, guide->arrowHeight, 0));

  yard->setActive(true);  // the load is ready: the yard comes first
  steps(2);
  EXPECT_TRUE(leadsTo(yard));
  EXPECT_NEAR(onRoad->positions.back().z, 100, 3);

  yard->setActive(false);
  bin->setActive(false);  // nothing left to do
  steps(2);
  EXPECT_TRUE(leadsTo(nullptr));
  EXPECT_FALSE(onRoad->enabled());
}

TEST_F(Guide, TheHelicopterGetsTheArrowOnlyAndAStopCanWaitOnAnotherObject) {
  run(2);
  GameConstants::vehicle = 2;
  steps(2);
  EXPECT_TRUE(leadsTo(container));
  EXPECT_FALSE(onRoad->enabled()) << "no road line for the helicopter";
  container->setActive(false);  // picked up
  steps(1);
  EXPECT_TRUE(leadsTo(dropZone));
  // The drop zone itself stays shown: hiding its second object is enough to end the stop.
  dropTrigger->setActive(false);  // dropped
  steps(1);
  EXPECT_TRUE(leadsTo(nullptr));
  GameConstants::vehicle = 0;  // back in the truck
  steps(2);
  EXPECT_TRUE(leadsTo(bin));
  EXPECT_TRUE(onRoad->enabled());
}

}  // namespace
}  // namespace dc::test
