// The moving traffic of the career city, in the real scene with a level
// running: ten minutes of game time in which every car stays on the road,
// out of buildings and other cars, and never stands long at a green light;
// and a car that the player's truck touches waits for the truck to leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "career/career_city.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/traffic/waypoint_mover.h"
#include "state/game_constants.h"

namespace dc::test {
namespace {

constexpr float kHalfLength = 2.25f, kHalfWidth = 1;  // a traffic car's footprint
// The longest a car may wait for its lights: the crossing street's green
// and yellow, with room for a queue ahead of it to move off.
constexpr double kLongestWait = 30 + 12;

struct Footprint {
  Vec2 centre, along, across;  // unit axes
  std::array<Vec2, 4> corners() const {
    const Vec2 a = along * kHalfLength, c = across * kHalfWidth;
    return {centre + a + c, centre + a - c, centre - a - c, centre - a + c};
  }
};

Footprint footprint(const GameObject& car) {
  return {driver::ground(car.position()), glm::normalize(driver::ground(car.forward())),
          glm::normalize(driver::ground(car.right()))};
}

// Separating axes of two car footprints (both rectangles of the same size).
bool overlap(const Footprint& a, const Footprint& b) {
  const auto ca = a.corners(), cb = b.corners();
  for (Vec2 axis : {a.along, a.across, b.along, b.across}) {
    float loA = 1e9f, hiA = -1e9f, loB = 1e9f, hiB = -1e9f;
    for (Vec2 p : ca) loA = std::min(loA, glm::dot(p, axis)), hiA = std::max(hiA, glm::dot(p, axis));
    for (Vec2 p : cb) loB = std::min(loB, glm::dot(p, axis)), hiB = std::max(hiB, glm::dot(p, axis));
    if (hiA <= loB || hiB <= loA) return false;
  }
  return true;
}

struct Rect2 {
  Vec2 min, max;
  std::string path;
};

std::vector<Rect2> buildingFootprints() {
  std::vector<Rect2> out;
  for (const GameObject* g : GameObject::findGameObjectsWithTag("buildings"))
    if (const auto* box = g->getComponent<BoxCollider>()) {
      Vec2 lo(1e30f), hi(-1e30f);
      const Vec3 h = box->size() * 0.5f;
      for (float x : {-h.x, h.x})
        for (float z : {-h.z, h.z}) {
          const Vec2 p = driver::ground(g->transformPoint(box->center() + Vec3(x, 0, z)));
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      out.push_back({lo, hi, g->path()});
    }
  return out;
}

class CityTraffic : public CareerCity {
 protected:
  void SetUp() override {
    CareerCity::SetUp();
    openLevel(3);
    for (WaypointMover* m : WaypointMover::all()) movers.push_back(m);
    std::sort(movers.begin(), movers.end(), [](const WaypointMover* a, const WaypointMover* b) {
      return a->gameObject().path() < b->gameObject().path();
    });
  }
  std::vector<WaypointMover*> movers;
};

TEST_F(CityTraffic, TenMinutesOnTheRoadClearOfBuildingsAndEachOtherAndNoWaitAtGreen) {
  ASSERT_GE(movers.size(), 20u);
  const std::vector<Rect2> buildings = buildingFootprints();
  ASSERT_FALSE(buildings.empty());
  std::vector<double> standing(movers.size(), 0);
  std::vector<float> travelled(movers.size(), 0);
  std::vector<Vec2> last(movers.size());
  for (std::size_t i = 0; i < movers.size(); ++i) last[i] = driver::ground(movers[i]->gameObject().position());
  std::vector<Footprint> prints(movers.size());
  for (int frame = 0; frame < static_cast<int>(600 / kFrame); ++frame) {
    loop->frame();
    for (std::size_t i = 0; i < movers.size(); ++i) {
      const GameObject& car = movers[i]->gameObject();
      prints[i] = footprint(car);
      for (Vec2 c : prints[i].corners()) {
        ASSERT_TRUE(roads->onRoad(Vec3(c.x, 0, c.y)))
            << car.path() << " off the road at " << c.x << ", " << c.y << " after " << frame * kFrame << " s";
        for (const Rect2& b : buildings)
          ASSERT_FALSE(c.x > b.min.x && c.x < b.max.x && c.y > b.min.y && c.y < b.max.y)
              << car.path() << " inside " << b.path << " after " << frame * kFrame << " s";
      }
      travelled[i] += glm::distance(prints[i].centre, last[i]);
      last[i] = prints[i].centre;
      standing[i] = movers[i]->currentSpeed() > 0 ? 0 : standing[i] + kFrame;
      // A car that stands has a reason: a light that is not green, a car or a
      // body ahead, or a truck touching it.
      ASSERT_TRUE(standing[i] == 0 || movers[i]->hold() != WaypointMover::Hold::None)
          << car.path() << " stands for nothing after " << frame * kFrame << " s";
      ASSERT_LT(standing[i], kLongestWait) << car.path() << " has stood still since " << (frame * kFrame - standing[i])
                                           << " s, held by " << static_cast<int>(movers[i]->hold());
    }
    for (std::size_t i = 0; i < movers.size(); ++i)
      for (std::size_t j = i + 1; j < movers.size(); ++j)
        ASSERT_FALSE(overlap(prints[i], prints[j]))
            << movers[i]->gameObject().path() << " runs into " << movers[j]->gameObject().path() << " after "
            << frame * kFrame << " s";
  }
  // Every car went round its block several times: nothing held it for good.
  for (std::size_t i = 0; i < movers.size(); ++i)
    EXPECT_GT(travelled[i], 2 * movers[i]->routeLength()) << movers[i]->gameObject().path();
}

TEST_F(CityTraffic, ACarTouchedByTheTruckWaitsUntilTheTruckHasGone) {
  ASSERT_FALSE(movers.empty());
  GameConstants::gameMode = "";  // the contact would end the level in career mode
  run(3);
  WaypointMover& car = *movers.front();
  GameObject& truck = get(kDrumTruck);
  ASSERT_TRUE(truck.activeInHierarchy());
  Log::setCapture(true);
  // The truck set down against the car's right side, facing the same way.
  const GameObject& c = car.gameObject();
  truck.setRotation(c.rotation());
  truck.setPosition(c.position() + c.right() * (kHalfWidth + 1.25f - 0.1f) + Vec3(0, 0.7f, 0));
  runUntil([&] { return car.paused(); }, 2, "the car to pause");
  EXPECT_EQ(Log::count("Traffic-Pause"), 1);
  run(2);
  EXPECT_TRUE(car.paused()) << "resumed while still touching";
  truck.setPosition(truck.position() + Vec3(0, 0, 0) + c.right() * 30.0f);
  runUntil([&] { return !car.paused(); }, 2, "the car to resume");
  run(4);
  EXPECT_GT(car.currentSpeed(), 0);
  EXPECT_EQ(Log::count("Traffic-Pause"), 1);
}

}  // namespace
}  // namespace dc::test
