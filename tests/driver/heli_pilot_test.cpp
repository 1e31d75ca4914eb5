// The real helicopter flown through its sticks and turn keys on the grid
// town: up to 60 m, 200 m across with a turn toward the goal, down into a
// 10 m trigger volume and landed inside it, the same way twice.
#include "support/driver/heli_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "driver/grid_city.h"
#include "platform/core/registration.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/helicopter_controller.h"
#include "support/driver/road_graph.h"
#include "support/truck_figures.h"

namespace dc::test {

// Counts what tagged "Heli" enters its trigger.
class HeliLandingProbe : public Component {
 public:
  int enters = 0;
  void onTriggerEnter(Collider& other) override { enters += other.gameObject().compareTag("Heli"); }
};

DC_REGISTER(HeliLandingProbe, c) { c.field("enters", &HeliLandingProbe::enters); }

namespace {

using driver::HeliPilot;
using driver::HeliState;

const Vec3 kPad(120, 0, 160);  // 200 m from the start, ahead and to the right

struct Flight {
  double took = -1;        // s to land
  float lowestCruise = 0;  // m, over the middle of the way
  float highestCruise = 0;
  float headingOff = 180;  // degrees between the heading and the goal's bearing, mid-way
  int enters = 0;
  Vec3 landedAt{0};
  float engine = -1;
  HeliState reached = HeliState::Idle;
};

Flight flyToThePad() {
  json pad = box("LandingZone", "Untagged", vec(kPad.x, 3, kPad.z), vec(10, 6, 10), true);
  pad["components"].push_back({{"type", "HeliLandingProbe"}});
  GridCity city(json::array({prefab("Helicopter", vec(0, 0, 0)), pad}));
  GameConstants::controls = ids::controls::Steering;  // the sticks' mode
  GameObject* heli = city.find("Helicopter");
  HeliPilot pilot(*heli, city.engine().input());
  city.loop().add(pilot);
  city.loop().run(0.5);
  Flight f;
  f.lowestCruise = 1e9f;
  f.highestCruise = -1e9f;
  const Vec2 start = driver::ground(pilot.position());
  pilot.flyTo(kPad);
  const double hovered = city.loop().runUntil(
      [&] {
        const Vec3 p = pilot.position();
        const float across = glm::distance(driver::ground(p), start);
        if (across > 50 && across < 150) {
          f.lowestCruise = std::min(f.lowestCruise, p.y);
          f.highestCruise = std::max(f.highestCruise, p.y);
        }
        if (std::abs(across - 100) < 1) {
          const Vec2 toPad = driver::ground(kPad) - driver::ground(p);
          f.headingOff =
              std::abs(headingDegrees(pilot.controller().gameObject()) - glm::degrees(std::atan2(toPad.x, toPad.y)));
        }
        return pilot.hovering();
      },
      180);
  if (hovered < 0) {
    f.reached = pilot.state();
    return f;
  }
  pilot.land();
  const double landed = city.loop().runUntil([&] { return pilot.landed(); }, 60);
  city.loop().run(3);
  f.took = landed < 0 ? -1 : hovered + landed;
  f.reached = pilot.state();
  f.landedAt = pilot.position();
  f.engine = pilot.controller().engineForce();
  f.enters = city.find("LandingZone")->getComponent<HeliLandingProbe>()->enters;
  return f;
}

TEST(HeliPilot, FliesTwoHundredMetresAtSixtyAndLandsInTheTrigger) {
  const Flight f = flyToThePad();
  ASSERT_GT(f.took, 0) << "got as far as stage " << static_cast<int>(f.reached);
  EXPECT_GT(f.lowestCruise, 57);
  EXPECT_LT(f.highestCruise, 63);
  EXPECT_LT(f.headingOff, 15) << "not turned toward the goal";
  EXPECT_GE(f.enters, 1) << "never entered the trigger";
  EXPECT_LT(glm::distance(driver::ground(f.landedAt), driver::ground(kPad)), 4) << "landed outside the 10 m pad";
  EXPECT_LT(f.landedAt.y, 1);
  EXPECT_EQ(f.engine, 0);
}

// The moves come from the left stick, which the tilt and arrow control sets hide.
TEST(HeliPilot, RefusesToFlyWithItsStickHidden) {
  GridCity city(json::array({prefab("Helicopter", vec(0, 0, 0))}));
  GameObject* heli = city.find("Helicopter");
  HeliPilot pilot(*heli, city.engine().input());
  city.find("Helicopter/Hud/LeftStick")->setActive(false);
  EXPECT_THROW(pilot.flyTo(kPad), std::logic_error);
}

TEST(HeliPilot, SameFlightSameResult) {
  const Flight a = flyToThePad(), b = flyToThePad();
  EXPECT_EQ(a.took, b.took);
  EXPECT_EQ(a.landedAt, b.landedAt);
}

}  // namespace
}  // namespace dc::test
