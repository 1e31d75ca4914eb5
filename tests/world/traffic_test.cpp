// The traffic package: the light cycle, cars on waypoint routes, stopping
// at lights, behind other cars and before the player's vehicle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/time.h"
#include "platform/traffic/traffic_signal.h"
#include "world/world_scene.h"

namespace dc::test {
namespace {

// Checks the light cycle as plain arithmetic on a manager without an engine, then drives cars
// along waypoint routes in a stepped scene at 50 frames a second. A route is a parent object with
// waypoint children, and a stop line on one of them asks its light group, which refers to the
// manager. The driving tests sample position, speed and the hold reason, which tells what keeps a
// car standing: a light, another car or a body.
TEST(LightCycle, GreenYellowRedInTurnsAndShiftedByOffset) {
  TrafficLightManager m;  // 25 s green, 5 s yellow
  struct Case {
    double time;
    float offset;
    bool northSouth;
    LightState want;
  };
  // A cycle lasts 60 s, and the east-west street runs it 30 s later: at 55 s it is 25 s in, so
  // yellow. The offset is added to the time and wraps both ways: 0 with -5 is 55 s, red. 1e6 s is
  // 40 s into its cycle, also red.
  const Case cases[] = {
      {0, 0, true, LightState::Green},     {24.9, 0, true, LightState::Green}, {25, 0, true, LightState::Yellow},
      {29.9, 0, true, LightState::Yellow}, {30, 0, true, LightState::Red},     {59.9, 0, true, LightState::Red},
      {60, 0, true, LightState::Green},    {0, 0, false, LightState::Red},     {29.9, 0, false, LightState::Red},
      {30, 0, false, LightState::Green},   {55, 0, false, LightState::Yellow}, {60, 0, false, LightState::Red},
      {0, 25, true, LightState::Yellow},   {0, -5, true, LightState::Red},     {1e6, 0, true, LightState::Red},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.stateAt(c.time, c.offset, c.northSouth), c.want)
        << "t=" << c.time << " offset=" << c.offset << " ns=" << c.northSouth;
  // Whatever the time, one of the two streets is red.
  for (double t = 0; t < 120; t += 0.7)
    EXPECT_TRUE(m.stateAt(t, 3, true) == LightState::Red || m.stateAt(t, 3, false) == LightState::Red) << t;
}

// The time to a group's next change ends the lights as they are: a moment
// before it both streets show what they show now, a moment after one differs.
TEST(LightCycle, TheTimeLeftRunsToTheNextChangeOfEitherStreet) {
  TrafficLightManager m;  // 25 s green, 5 s yellow: changes at 25, 30, 55 and 60
  const struct {
    double time;
    float offset;
    double left;
  } cases[] = {{0, 0, 25}, {26, 0, 4}, {30, 0, 25}, {57.5, 0, 2.5}, {0, 50, 5}, {0, -5, 5}, {120.5, 0, 24.5}};
  for (const auto& c : cases) EXPECT_NEAR(m.secondsToChange(c.time, c.offset), c.left, 1e-9) << c.time;
  const auto lights = [&](double t) { return std::pair(m.stateAt(t, 7, true), m.stateAt(t, 7, false)); };
  for (double t = 0; t < 130; t += 0.9) {
    const double left = m.secondsToChange(t, 7);
    ASSERT_GT(left, 0) << t;
    EXPECT_EQ(lights(t + left - 1e-3), lights(t)) << t;
    EXPECT_NE(lights(t + left + 1e-3), lights(t)) << t;
  }
  TrafficLightManager stopped;
  stopped.greenPhase = 0;
  stopped.yellowPhase = 0;
  EXPECT_EQ(stopped.secondsToChange(3, 0), 0) << "an empty cycle never changes";
}

class TrafficTest : public WorldScene {};

// Projects p on the line and clamps to the ends, so a point past a corner is measured to the
// corner: z 60 against a segment from 0 to 50 gives t 1.2, clamped to 1, distance 10. The ends
// must differ, or the division is by zero.
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

TEST_F(TrafficTest, CarKeepsToItsRouteFacingTheWayItGoes) {
  const std::vector<Vec3> square = {{0, 0, 0}, {0, 0, 50}, {50, 0, 50}, {50, 0, 0}};
  GameObject* r = route("Loop", square);
  WaypointMover* m = car("Car", r, 1);
  run(1);
  EXPECT_NEAR(glm::length(m->gameObject().position() - square[1]), 0, 0.5f);
  Vec3 last = m->gameObject().position();
  float travelled = 0;
  for (int i = 0; i < 50 * 40; ++i) {  // 40 s: a lap and more
    steps(1);
    const Vec3 p = m->gameObject().position();
    travelled += glm::length(p - last);
    float off = 1e9f;
    for (std::size_t k = 0; k < square.size(); ++k)
      off = std::min(off, distanceToSegment(p, square[k], square[(k + 1) % square.size()]));
    ASSERT_LT(off, 1e-3f) << "left the route at frame " << i;
    // Normalising a step of no length gives no direction, so the slowest frames after the start
    // are skipped; a cruising step is 0.2 m. The bound of 0.5 allows 60 degrees between motion and
    // heading, which leaves room for the corners.
    if (glm::length(p - last) > 0.01f) {
      const Vec3 along = glm::normalize(p - last);
      EXPECT_GT(glm::dot(along, m->gameObject().forward()), 0.5f) << "frame " << i;
    }
    last = p;
  }
  // 4 s of acceleration to 10 m/s, then cruising.
  EXPECT_EQ(static_cast<int>(m->hold()), 0) << m->distanceAlong();
  // Speeding up evenly for 4 s covers 20 m where cruising would cover 40, hence 400 less 20.
  EXPECT_NEAR(travelled, 10 * 40 - 20, 2);
  EXPECT_NEAR(m->currentSpeed(), 10, 1e-4f);
}

TEST_F(TrafficTest, CarWaitsAtRedAndYellowAndGoesOnGreen) {
  GameObject* lights = obj("Lights");
  auto* manager = lights->addComponent<TrafficLightManager>();
  auto* group = lights->addComponent<TrafficLightGroup>();
  group->manager = Ref<TrafficLightManager>(manager);
  // East-west street: red for the first 30 s.
  GameObject* r = route("Line", {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {4, 0, 100}}, 1, group, false);
  WaypointMover* m = car("Car", r, 0);
  run(1);
  float maxFront = 0;
  for (int i = 0; i < 50 * 29; ++i) {
    steps(1);
    // The position is the centre of a 4.5 m car, so half of that reaches the bumper. Keeping the
    // maximum catches a car that crosses the line and comes back.
    maxFront = std::max(maxFront, m->gameObject().position().z + 2.25f);
  }
  EXPECT_LE(maxFront, 100.0f);
  EXPECT_GT(maxFront, 98.0f);
  EXPECT_EQ(m->currentSpeed(), 0);
  EXPECT_EQ(m->hold(), WaypointMover::Hold::Light);
  // Brings the clock to about 31.5 s. Gaining 2.5 m/s each second, the car covers nearly 3 m in
  // that 1.5 s of green, more than the 2 m it may have stopped short.
  seconds(2.5);  // green from 30 s
  EXPECT_GT(m->currentSpeed(), 0);
  EXPECT_GT(m->gameObject().position().z + 2.25f, 100.0f);
}

// A junction's signal heads light the lamp of their street's light, and the
// two streets' heads never both show green; a head finds its group in its parents.
TEST_F(TrafficTest, SignalHeadsLightTheLampOfTheirStreetsLight) {
  GameObject* lights = obj("Lights");
  auto* manager = lights->addComponent<TrafficLightManager>();  // 25 s green, 5 s yellow
  GameObject* junction = obj("Junction", lights);
  junction->addComponent<TrafficLightGroup>()->manager = Ref<TrafficLightManager>(manager);
  struct Head {
    TrafficSignal* signal;
    GameObject* lamps[3];  // red, yellow, green
  };
  const auto head = [&](const char* name, bool northSouth) {
    GameObject* post = obj(name, junction);
    Head h{post->addComponent<TrafficSignal>(), {obj("Red", post), obj("Yellow", post), obj("Green", post)}};
    h.signal->northSouth = northSouth;
    h.signal->red = h.lamps[0];
    h.signal->yellow = h.lamps[1];
    h.signal->green = h.lamps[2];
    return h;
  };
  const Head ns = head("NorthSouth", true), ew = head("EastWest", false);
  const auto lit = [](const Head& h) {
    std::string out;
    for (int i = 0; i < 3; ++i)
      if (h.lamps[i]->activeSelf()) out += "RYG"[i];
    return out;
  };
  run(1);
  struct Case {
    double at;  // seconds of game time
    const char* ns;
    const char* ew;
  };
  const Case cases[] = {{1, "G", "R"}, {26, "Y", "R"}, {31, "R", "G"}, {56, "R", "Y"}, {61, "G", "R"}};
  for (const Case& c : cases) {
    seconds(c.at - Time::time());
    EXPECT_EQ(lit(ns), c.ns) << "north-south at " << c.at;
    EXPECT_EQ(lit(ew), c.ew) << "east-west at " << c.at;
  }
}

TEST_F(TrafficTest, FollowerQueuesBehindAPausedCarAndBothResume) {
  // Routes close on themselves, so the last point lies 4 m aside to bend the way back off the
  // straight.
  GameObject* r = route("Line", {{0, 0, 0}, {0, 0, 30}, {0, 0, 300}, {4, 0, 150}});
  WaypointMover* leader = car("Leader", r, 1);
  WaypointMover* follower = car("Follower", r, 0, 14);
  run(1);
  EXPECT_EQ(leader->gameObject().sendMessage("Pause"), 1);
  for (int i = 0; i < 50 * 10; ++i) {
    steps(1);
    // Half a length of each car comes off the distance between centres, 4.5 m in all; the gap
    // starts at 25.5 m.
    const float gap = leader->gameObject().position().z - follower->gameObject().position().z - 4.5f;
    ASSERT_GT(gap, 1.0f) << "frame " << i;
  }
  EXPECT_EQ(follower->currentSpeed(), 0);
  EXPECT_EQ(follower->hold(), WaypointMover::Hold::Car);
  EXPECT_TRUE(leader->paused());
  // Only the leader is told to go on; the follower was never paused and has to move off by itself
  // once the road clears.
  leader->gameObject().sendMessage("Resume");
  seconds(2);
  EXPECT_GT(leader->currentSpeed(), 0);
  EXPECT_GT(follower->currentSpeed(), 0);
}

TEST_F(TrafficTest, CarStopsShortOfADynamicBodyButNotOfAStaticOne) {
  GameObject* r = route("Line", {{0, 0, 0}, {0, 0, 60}, {0, 0, 600}, {4, 0, 300}});
  WaypointMover* m = car("Car", r, 0);
  box("Wall", {0, 1, 30}, {3, 2, 1});                 // static: a prop the lane never holds
  box("Truck", {0, 1, 90}, {2.5f, 2, 8}, "dynamic");  // the player's vehicle
  run(1);
  seconds(30);
  EXPECT_EQ(m->currentSpeed(), 0);
  EXPECT_EQ(m->hold(), WaypointMover::Hold::Body);
  // The truck's tail is at z 86, so the car must halt at most 6 m short of it. Passing 80 also
  // proves that the wall at 30 did not hold it.
  const float front = m->gameObject().position().z + 2.25f;
  EXPECT_GT(front, 80.0f);
  EXPECT_LT(front, 86.0f);
}

// A car in the lane ahead holds the car behind wherever it stands: across
// the edge of a cell of the movers' index, high above (height does not
// count), put there by game code between steps, or 100 m off and 150 m up
// when game code tilted the car behind nose down 30 degrees, so that its
// forward runs 12 m from it; one beside the lane does not. Each case has a lane of
// its own, far from the others; the car ahead stands on a route of one point.
TEST_F(TrafficTest, ACarInTheLaneAheadCountsWhereverItStands) {
  using Hold = WaypointMover::Hold;
  struct Case {
    const char* what;
    float x;      // the lane
    Vec3 ahead;   // where the standing car is, from the follower's start
    bool tilted;  // the follower tilted by game code before the last step
    bool later;   // the standing car is put there after the first steps
    Hold want;
  };
  const Case cases[] = {
      {"in the lane ahead", 10, {0, 0, 12}, false, false, Hold::Car},
      {"across a cell's edge", 31.5f, {1, 0, 12}, false, false, Hold::Car},
      {"on a bridge above", 10, {0, 30, 12}, false, false, Hold::Car},
      {"beside the lane", 10, {2, 0, 12}, false, false, Hold::None},
      {"put there between steps", 10, {0, 0, 12}, false, true, Hold::Car},
      {"along the forward of a car tilted nose down", 10, {0, 150, 100}, true, false, Hold::Car},
  };
  struct Lane {
    WaypointMover* follower;
    GameObject* standing;
    Vec3 at;
  };
  std::vector<Lane> lanes;
  float z = 0;
  for (const Case& c : cases) {
    const Vec3 start(c.x, 0, z);
    WaypointMover* f =
        car(std::string("Follower ") + c.what,
            route("Lane", {start - Vec3(0, 0, 100), start, start + Vec3(0, 0, 300), start + Vec3(4, 0, 150)}), 1);
    GameObject* standing = &car(std::string("Standing ") + c.what, route("Spot", {Vec3(0)}), 0)->gameObject();
    lanes.push_back({f, standing, start + c.ahead});
    standing->setPosition(c.later ? Vec3(-500, 0, z) : start + c.ahead);
    z += 1000;
  }
  run(1);
  steps(2);
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    if (cases[i].later) {
      EXPECT_EQ(lanes[i].follower->hold(), Hold::None) << cases[i].what;
      lanes[i].standing->setPosition(lanes[i].at);
    }
    if (cases[i].tilted) {
      GameObject& g = lanes[i].follower->gameObject();
      g.setRotation(quatFromEuler(Vec3(30, 0, 0)));
      EXPECT_LT(g.forward().y, -0.49f) << "the case needs the car's nose down";
    }
  }
  steps(1);
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    EXPECT_EQ(lanes[i].follower->hold(), cases[i].want) << cases[i].what;
  }
}

// A car that comes into reach within a step, by its own move, counts in that
// step: here one coming the other way at 5 km/s, 100 m a step, from further
// than the cells a car looks at when the step began to 20 m ahead.
TEST_F(TrafficTest, ACarThatJumpedIntoReachCountsInTheSameStep) {
  const float far = 2020;  // m ahead of the follower: twenty steps away
  WaypointMover* fast = car("Fast", route("Down", {{0, 0, far + 100}, {0, 0, far}, {0, 0, -far}, {4, 0, 0}}), 1, 5000);
  fast->acceleration = 1e6f;  // at full speed from the first step
  fast->lookAhead = 0;        // it minds nothing
  WaypointMover* f = car("Follower", route("Up", {{0, 0, -100}, {0, 0, 0}, {0, 0, 300}, {4, 0, 150}}), 1, 14);
  run(1);
  for (int i = 0; i < 40; ++i) {
    steps(1);
    const float ahead = fast->gameObject().position().z - f->gameObject().position().z;
    if (ahead > 0 && ahead < 25 + 4.5f - 0.5f) {
      EXPECT_EQ(f->hold(), WaypointMover::Hold::Car) << "step " << i << ", " << ahead << " m ahead";
      return;
    }
  }
  FAIL() << "the fast car never came within reach";
}

TEST_F(TrafficTest, RouteOfOnePointIsRefusedWithALine) {
  GameObject* r = route("Short", {{0, 0, 0}});
  WaypointMover* m = car("Car", r, 0);
  // This fixture does not capture the log by itself, so capture has to be on before the first run.
  Log::setCapture(true);
  run(10);
  EXPECT_TRUE(Log::contains("WaypointMover: Car needs a route of at least 2 waypoints"));
  EXPECT_EQ(m->currentSpeed(), 0);
}

}  // namespace
}  // namespace dc::test
