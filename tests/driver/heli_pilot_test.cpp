// The real helicopter flown on the grid town, through its sticks or through
// the control panel's keys: up to 60 m, 200 m across with a turn toward the
// goal, down into a 10 m trigger volume and landed inside it, the same way
// twice; and 500 m over 40 m buildings into a low pick-up trigger, held
// still there.
#include "autoplay/heli_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "autoplay/road_graph.h"
#include "driver/grid_city.h"
#include "platform/bodies/collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/registration.h"
#include "platform/vehicles/helicopter_controller.h"
#include "platform/vehicles/virtual_joystick.h"
#include "support/truck_figures.h"

namespace dc::test {

// Counts what tagged "Heli" enters and leaves its trigger.
class HeliLandingProbe : public Component {
 public:
  int enters = 0, exits = 0;
  void onTriggerEnter(Collider& other) override { enters += other.gameObject().compareTag("Heli"); }
  void onTriggerExit(Collider& other) override { exits += other.gameObject().compareTag("Heli"); }
};

// On the helicopter's body: counts its knocks against buildings.
class HeliHitProbe : public Component {
 public:
  int hits = 0;
  void onCollisionEnter(const Collision& c) override {
    const GameObject* other = c.gameObject.get();
    hits += other && other->compareTag("buildings");
  }
};

DC_REGISTER(HeliLandingProbe, c) {
  c.field("enters", &HeliLandingProbe::enters).field("exits", &HeliLandingProbe::exits);
}
DC_REGISTER(HeliHitProbe, c) { c.field("hits", &HeliHitProbe::hits); }

namespace {

using driver::HeliPilot;
using driver::HeliState;

const Vec3 kPad(120, 0, 160);  // 200 m from the start, ahead and to the right

// How the player's controls are set: the mode and whether the move stick shows.
struct Controls {
  const char* name;
  std::string_view controls;
  bool moveStickShown;
  bool byKeys;  // what the pilot must fly with
};

const Controls kSticks{"sticks", ids::controls::Steering, true, false};
const Controls kArrows{"arrows", ids::controls::Arrow, false, true};
const Controls kControls[] = {
    kSticks,
    kArrows,
    {"arrows with the stick left shown", ids::controls::Arrow, true, true},
    {"steering with the move stick hidden", ids::controls::Steering, false, true},
};

void setControls(GridCity& city, const Controls& c) {
  GameConstants::controls = c.controls;
  city.find("Helicopter/Hud/LeftStick")->setActive(c.moveStickShown);
}

float stickDeflection() {
  return std::max({std::abs(VirtualJoystick::axis("Horizontal")), std::abs(VirtualJoystick::axis("Vertical")),
                   std::abs(VirtualJoystick::axis("V1"))});
}

struct Flight {
  double took = -1;        // s to land
  float lowestCruise = 0;  // m, over the middle of the way
  float highestCruise = 0;
  float headingOff = 180;  // degrees between the heading and the goal's bearing, mid-way
  float stickMoved = 0;    // the largest stick axis seen
  bool byKeys = false;
  int enters = 0;
  Vec3 landedAt{0};
  float engine = -1;
  HeliState reached = HeliState::Idle;
};

Flight flyToThePad(const Controls& controls) {
  json pad = box("LandingZone", "Untagged", vec(kPad.x, 3, kPad.z), vec(10, 6, 10), true);
  pad["components"].push_back({{"type", "HeliLandingProbe"}});
  GridCity city(json::array({prefab("Helicopter", vec(0, 0, 0)), pad}));
  setControls(city, controls);
  GameObject* heli = city.find("Helicopter");
  HeliPilot pilot(*heli, city.engine().input());
  city.loop().add(pilot);
  city.loop().run(0.5);
  Flight f;
  f.lowestCruise = 1e9f;
  f.highestCruise = -1e9f;
  const Vec2 start = driver::ground(pilot.position());
  pilot.flyTo(kPad);
  f.byKeys = pilot.flyingByKeys();
  const double hovered = city.loop().runUntil(
      [&] {
        f.stickMoved = std::max(f.stickMoved, stickDeflection());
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
  const double landed = city.loop().runUntil(
      [&] {
        f.stickMoved = std::max(f.stickMoved, stickDeflection());
        return pilot.landed();
      },
      60);
  city.loop().run(3);
  f.took = landed < 0 ? -1 : hovered + landed;
  f.reached = pilot.state();
  f.landedAt = pilot.position();
  f.engine = pilot.controller().engineForce();
  f.enters = city.find("LandingZone")->getComponent<HeliLandingProbe>()->enters;
  return f;
}

TEST(HeliPilot, FliesTwoHundredMetresAtSixtyAndLandsInTheTriggerInEveryFlyingMode) {
  for (const Controls& c : kControls) {
    SCOPED_TRACE(c.name);
    const Flight f = flyToThePad(c);
    EXPECT_EQ(f.byKeys, c.byKeys);
    if (c.byKeys)
      EXPECT_EQ(f.stickMoved, 0) << "flown by keys, yet a stick was pushed";
    else
      EXPECT_GT(f.stickMoved, 0.4f) << "the sticks were never pushed";
    if (f.took <= 0) {
      ADD_FAILURE() << "got as far as stage " << static_cast<int>(f.reached);
      continue;
    }
    EXPECT_GT(f.lowestCruise, 57);
    EXPECT_LT(f.highestCruise, 63);
    EXPECT_LT(f.headingOff, 15) << "not turned toward the goal";
    EXPECT_GE(f.enters, 1) << "never entered the trigger";
    EXPECT_LT(glm::distance(driver::ground(f.landedAt), driver::ground(kPad)), 4) << "landed outside the 10 m pad";
    EXPECT_LT(f.landedAt.y, 1);
    EXPECT_EQ(f.engine, 0);
  }
}

// In tilt mode the moves come from the device, not from the sticks or keys.
TEST(HeliPilot, RefusesToFlyWhenTheMovesComeFromTheDevice) {
  GridCity city(json::array({prefab("Helicopter", vec(0, 0, 0))}));
  HeliPilot pilot(*city.find("Helicopter"), city.engine().input());
  for (const char* mode : {"Tilt", "NoSuchMode"}) {
    GameConstants::controls = mode;
    EXPECT_THROW(pilot.flyTo(kPad), std::logic_error) << mode;
  }
}

TEST(HeliPilot, SameFlightSameResult) {
  for (const Controls& c : {kSticks, kArrows}) {
    SCOPED_TRACE(c.name);
    const Flight a = flyToThePad(c), b = flyToThePad(c);
    EXPECT_GT(a.took, 0);
    EXPECT_EQ(a.took, b.took);
    EXPECT_EQ(a.landedAt, b.landedAt);
  }
}

// A container's pick-up trigger 500 m east, reaching 4 m up, behind a row of
// 40 m buildings: cruised over at 60 m, hovered into and held still in
// while the player would press the attach button, then landed in.
TEST(HeliPilot, FliesFiveHundredMetresOverBuildingsAndHoldsStillInALowTrigger) {
  const Vec3 start(-150, 0, -100), goal(350, 0, -100);
  json objects = json::array({prefab("Helicopter", vec(start.x, start.y, start.z))});
  for (float x : {-70.0f, 10.0f, 90.0f, 170.0f, 250.0f})
    objects.push_back(box("Building", "buildings", vec(x, 20, goal.z), vec(30, 40, 30)));
  json trigger = box("PickUp", "Untagged", vec(goal.x, 2, goal.z), vec(10, 4, 10), true);
  trigger["components"].push_back({{"type", "HeliLandingProbe"}});
  objects.push_back(trigger);
  GridCity city(objects);
  setControls(city, kArrows);
  const auto* hits = city.find("Helicopter/Body")->addComponent<HeliHitProbe>();
  const auto* pickUp = city.find("PickUp")->getComponent<HeliLandingProbe>();
  HeliPilot pilot(*city.find("Helicopter"), city.engine().input());
  city.loop().add(pilot);
  city.loop().run(0.5);

  pilot.flyTo(goal);
  float lowestOverBuildings = 1e9f;
  const double hovered = city.loop().runUntil(
      [&] {
        const Vec3 p = pilot.position();
        if (p.x > -90 && p.x < 270) lowestOverBuildings = std::min(lowestOverBuildings, p.y);
        return pilot.hovering();
      },
      240);
  ASSERT_GT(hovered, 0) << "got as far as stage " << static_cast<int>(pilot.state());
  EXPECT_GT(lowestOverBuildings, 57);
  EXPECT_EQ(hits->hits, 0) << "knocked a building";
  EXPECT_GE(pickUp->enters, 1) << "hovering, yet not in the trigger";

  float drift = 0, lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 500; ++frame) {  // 10 s
    city.loop().frame();
    const Vec3 p = pilot.position();
    drift = std::max(drift, glm::distance(driver::ground(p), driver::ground(goal)));
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_TRUE(pilot.hovering());
  EXPECT_LT(drift, 1.5f);
  EXPECT_GT(lowest, 2.5f);
  EXPECT_LT(highest, 3.5f);
  EXPECT_EQ(pickUp->exits, 0) << "drifted out of the trigger";

  pilot.land();
  ASSERT_GT(city.loop().runUntil([&] { return pilot.landed(); }, 60), 0);
  EXPECT_LT(glm::distance(driver::ground(pilot.position()), driver::ground(goal)), 4);
  EXPECT_EQ(pickUp->exits, 0);
}

}  // namespace
}  // namespace dc::test
