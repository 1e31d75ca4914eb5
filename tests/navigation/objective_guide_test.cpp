// The guide that points the route line and the arrow at the current
// objective: the first shown stop of the vehicle being driven, and the
// beacon and minimap mark it puts on that objective.
#include "navigation/objective_guide.h"

#include <functional>
#include <vector>

#include "navigation/road_scene.h"
#include "platform/media/render.h"
#include "state/game_constants.h"

namespace dc::test {

namespace {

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
  ObjectiveBeacon* beacon = nullptr;
  LineRenderer* pillar = nullptr;
  LineRenderer* pointer = nullptr;
  MinimapCompass* minimap = nullptr;
  LineRenderer* mapMark = nullptr;

  void SetUp() override {
    open();
    uRoads();
    truck = at("Truck", Vec3(5, 1, 0));
    heli = at("Heli", Vec3(0, 30, 0));
    bin = at("Bin", Vec3(100, 0, 50));
    yard = at("Yard", Vec3(5, 0, 100));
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
    guide->truck1Stops = {{yard, {}}, {bin, {}}};
    guide->heliStops = {{container, {}}, {dropZone, dropTrigger}};
    beacon = obj("Beacon")->addComponent<ObjectiveBeacon>();
    pillar = obj("Pillar", &beacon->gameObject())->addComponent<LineRenderer>();
    pointer = obj("Pointer", &beacon->gameObject())->addComponent<LineRenderer>();
    beacon->pillar = pillar;
    beacon->pointer = pointer;
    minimap = obj("Minimap")->addComponent<MinimapCompass>();
    mapMark = obj("ObjectiveMark", &minimap->gameObject())->addComponent<LineRenderer>();
    minimap->objectiveMarker = mapMark;
    minimap->target = truck;
    guide->beacon = beacon;
    guide->minimap = minimap;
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
  // Where the beacon's pillar and the map's objective mark stand, if drawn.
  static bool drawnAt(const LineRenderer& line, float x, float z) {
    if (line.positionCount() < 2) return false;
    const Vec3 mid = 0.5f * (line.positions.front() + line.positions.back());
    return std::abs(mid.x - x) < 0.01f && std::abs(mid.z - z) < 0.01f;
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

// A level's stages, one after another: what the level shows or hides, and
// what the beacon and the map's mark then stand on.
TEST_F(Guide, TheBeaconAndTheMapMarkFollowTheObjectiveThroughTheStages) {
  struct Stage {
    const char* what;
    std::function<void()> act;
    GameObject** expected;  // null: no objective
  };
  const std::vector<Stage> stages = {
      {"the bin at its spawn", [] {}, &bin},
      {"a load ready: the yard", [this] { yard->setActive(true); }, &yard},
      {"dumped, the next bin", [this] { yard->setActive(false); }, &bin},
      {"to the helicopter: its container", [] { GameConstants::vehicle = 2; }, &container},
      {"carried: the drop zone", [this] { container->setActive(false); }, &dropZone},
      {"dropped: nothing left", [this] { dropTrigger->setActive(false); }, nullptr},
  };
  run(2);
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.what);
    s.act();
    minimap->target = GameConstants::vehicle == 2 ? heli : truck;  // the game's map target
    steps(2);
    GameObject* want = s.expected ? *s.expected : nullptr;
    EXPECT_TRUE(leadsTo(want));
    EXPECT_EQ(beacon->target.get(), want);
    EXPECT_EQ(minimap->objective.get(), want);
    if (!want) {
      EXPECT_EQ(pillar->positionCount(), 0u);
      EXPECT_EQ(pointer->positionCount(), 0u);
      EXPECT_EQ(mapMark->positionCount(), 0u);
      continue;
    }
    const GameObject* from = GameConstants::vehicle == 2 ? heli : truck;
    EXPECT_EQ(beacon->viewer.get(), from);
    // Far off, the pillar stands on the objective and the arrowhead hangs over it, tip down.
    EXPECT_TRUE(drawnAt(*pillar, want->position().x, want->position().z));
    EXPECT_EQ(pillar->positions.front(), want->position());
    ASSERT_EQ(pointer->positionCount(), 2u);
    EXPECT_GT(pointer->positions[0].y, pointer->positions[1].y);
    EXPECT_EQ(pointer->endWidth, 0);
    // On the map: at the objective when within reach, else on the way to it at the edge.
    const Vec3 mark = MinimapCompass::markPoint(from->position(), want->position(), minimap->reach);
    EXPECT_TRUE(drawnAt(*mapMark, mark.x, mark.z));
    EXPECT_LT(mapMark->positions.front().y, -100) << "under the world, where only the map sees it";
  }
  GameConstants::vehicle = 0;
}

TEST_F(Guide, ThePillarMakesWayWhenTheVehicleIsAtTheObjective) {
  run(2);
  ASSERT_EQ(pillar->positionCount(), 2u);
  truck->setPosition(bin->position() + Vec3(beacon->clearWithin - 1, 1, 0));
  steps(1);
  EXPECT_EQ(pillar->positionCount(), 0u);
  EXPECT_EQ(pointer->positionCount(), 2u) << "the arrowhead still marks it";
}

}  // namespace
}  // namespace dc::test
