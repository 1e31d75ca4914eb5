#pragma once
// The second garbage truck's jobs in the career city, one routine a job
// step: switch the sweeper on, sweep patches on their lanes, back up to a
// bucket and load it, dump at the yard's second bay; and the two crashes.
// The truck is driven through its own inputs by the test driver; routes run
// on the right-hand lane and always go on forward from where the truck
// points, arriving on the lane a patch or a bucket lies beside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "career/career_city.h"
#include "controls/slider_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "support/driver/truck_driver.h"

namespace dc::test {

// A point beside a street: the piece, the way of travel whose right-hand
// lane it is on, and how far along from the junction behind.
struct LanePlace {
  int piece = -1;
  int entry = -1;  // the junction the lane starts from
  Vec2 dir{0};
  float along = 0;
};

// The streets of a road graph, for routes that arrive in a given direction.
class Streets {
 public:
  explicit Streets(const driver::RoadGraph& g) : g_(g) {}

  // The lane on whose side `p` lies (or, with `heading`, the way it points).
  LanePlace placeOf(Vec3 p) const {
    const driver::RoadPoint rp = *g_.nearest(p);
    const driver::Piece& piece = g_.pieces()[static_cast<std::size_t>(rp.piece)];
    const Vec2 a = g_.junctionCentre(piece.from), b = g_.junctionCentre(piece.to);
    const Vec2 u = glm::normalize(b - a);
    const bool forward = glm::dot(driver::ground(p) - a, driver::rightOf(u)) >= 0;
    return make(rp.piece, forward ? piece.from : piece.to, driver::ground(p));
  }
  LanePlace placeOf(Vec3 p, Vec2 heading) const {
    const driver::RoadPoint rp = *g_.nearest(p);
    const driver::Piece& piece = g_.pieces()[static_cast<std::size_t>(rp.piece)];
    const Vec2 a = g_.junctionCentre(piece.from), b = g_.junctionCentre(piece.to);
    return make(rp.piece, glm::dot(b - a, heading) >= 0 ? piece.from : piece.to, driver::ground(p));
  }
  LanePlace moved(LanePlace at, float by) const {
    at.along += by;
    return at;
  }
  // A ground point `lateral` metres right of the place's centre line.
  Vec2 point(const LanePlace& at, float lateral = 0) const {
    return g_.junctionCentre(at.entry) + at.dir * at.along + driver::rightOf(at.dir) * lateral;
  }
  float length(int piece) const { return g_.pieceLength(piece); }
  int exit(const LanePlace& at) const { return g_.across(at.piece, at.entry); }

  // Centre-line points from `from` (not included) to `to`, going on the way
  // `from` points: straight there on the same lane, else through the
  // junction ahead and the shortest way to the goal's entry without turning
  // back on a street.
  std::vector<Vec2> way(const LanePlace& from, const LanePlace& to) const {
    if (from.piece == to.piece && from.entry == to.entry && from.along < to.along) return {point(to)};
    const int ahead = exit(from);
    std::vector<int> junctions;
    if (ahead == to.entry && from.piece != to.piece)
      junctions = {ahead};
    else
      junctions = shortest(ahead, to.entry, from.piece, to.piece);
    std::vector<Vec2> out;
    for (int j : junctions) out.push_back(g_.junctionCentre(j));
    out.push_back(point(to));
    return out;
  }

 private:
  LanePlace make(int piece, int entry, Vec2 p) const {
    LanePlace at;
    at.piece = piece;
    at.entry = entry;
    at.dir = glm::normalize(g_.junctionCentre(g_.across(piece, entry)) - g_.junctionCentre(entry));
    at.along = glm::dot(p - g_.junctionCentre(entry), at.dir);
    return at;
  }
  // Junctions from `start` (leaving it by another piece than `skip`) to
  // `goal`, never along `skip` or `avoid`.
  std::vector<int> shortest(int start, int goal, int skip, int avoid) const {
    const std::size_t n = g_.junctions().size();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> dist(n, kInf);
    std::vector<int> previous(n, -1);
    std::vector<bool> done(n, false);
    const auto relax = [&](int j) {
      for (int p : g_.junctions()[static_cast<std::size_t>(j)].pieces) {
        if (p == skip || p == avoid) continue;
        const auto k = static_cast<std::size_t>(g_.across(p, j));
        const float d =
            (dist[static_cast<std::size_t>(j)] == kInf ? 0 : dist[static_cast<std::size_t>(j)]) + g_.pieceLength(p);
        if (d < dist[k]) {
          dist[k] = d;
          previous[k] = j;
        }
      }
    };
    relax(start);
    for (;;) {
      int j = -1;
      for (std::size_t i = 0; i < n; ++i)
        if (!done[i] && dist[i] < kInf && (j < 0 || dist[i] < dist[static_cast<std::size_t>(j)]))
          j = static_cast<int>(i);
      if (j < 0 || j == goal) break;
      done[static_cast<std::size_t>(j)] = true;
      relax(j);
    }
    if (dist[static_cast<std::size_t>(goal)] == kInf) throw std::runtime_error("no street leads there");
    std::vector<int> path;
    for (int j = goal; j != start; j = previous[static_cast<std::size_t>(j)]) path.push_back(j);
    path.push_back(start);
    std::reverse(path.begin(), path.end());
    return path;
  }

  const driver::RoadGraph& g_;
};

// Lane points as a drivable route at the road's top.
inline driver::Route asRoute(const std::vector<Vec2>& lane, float top = 0.05f) {
  driver::Route r;
  for (Vec2 p : lane) {
    if (!r.waypoints.empty()) r.length += glm::distance(driver::ground(r.waypoints.back()), p);
    r.waypoints.emplace_back(p.x, top, p.y);
  }
  return r;
}

class PlayTruck2 : public virtual CareerCity {
 protected:
  static constexpr const char* kTruck2 = "Vehicles/BucketTruck";
  static constexpr const char* kSweeperButton = "Vehicles/BucketTruck/Hud/Canvas/Sweeper";
  static constexpr const char* kPickUp = "Vehicles/BucketTruck/JobHud/PickUpButton";
  static constexpr const char* kTip = "Vehicles/BucketTruck/JobHud/DumpButton";
  static constexpr const char* kDriveHud = "Vehicles/BucketTruck/Hud/Canvas";
  static constexpr const char* kBucket = "Jobs/Bucket";
  static constexpr const char* kEntry = "GarbageYard/Truck2Entry";
  static constexpr const char* kTipped = "GarbageYard/Truck2Tipped";
  static constexpr float kTurnRadius = 9;
  static constexpr float kPassBy = -1.5f;  // lateral offset that keeps the hull out of a bucket's volume

  int level = 0;
  std::unique_ptr<driver::TruckDriver> driver;

  // The level opened with the second truck under the driver's hands.
  void openTruck2Level(int number, int completed) {
    openLevel(number, completed);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown(kTruck2));
    driver = std::make_unique<driver::TruckDriver>(get(kTruck2));
    loop->add(*driver);
    run(0.5);  // settle on the wheels
  }
  std::string levelPath(const std::string& rest) const { return "Levels/Level" + std::to_string(level) + "/" + rest; }
  std::string congrats() const { return levelPath("Canvas/CongratsDialog"); }
  GameObject& truck() const { return get(kTruck2); }
  bool kinematic() const { return truck().getComponent<Rigidbody>()->isKinematic(); }
  bool armed(const std::string& path) const {
    const GameObject* g = find(path);
    return g && g->activeInHierarchy() && g->getComponent<BoxCollider>()->enabled();
  }
  float step() const { return 1.0f / GameConstants::divider; }

  // Where the truck is, as a lane place pointing its way.
  LanePlace here() const {
    const GameObject& t = truck();
    return Streets(*roads).placeOf(t.position(), driver::ground(t.forward()));
  }
  std::vector<Vec2> laneOf(std::vector<Vec2> centre) const { return driver::lanePath(centre, kTurnRadius); }

  // Drives a route to its end; a congratulation dialog on the way gets its OK.
  void drive(const driver::Route& route, double limit, const std::string& what) {
    driver->follow(route);
    for (;;) {
      runUntil([&] { return driver->done() || shown(congrats()); }, limit, what);
      if (HasFatalFailure()) return;
      if (!shown(congrats())) break;
      pressOk();
    }
    ASSERT_TRUE(driver->arrived()) << "stuck on the way to " << what << " at t " << loop->time() << " scale "
                                   << Time::timeScale() << " kin " << kinematic() << " " << truck().position().x << ", "
                                   << truck().position().z;
  }
  void pressOk() {
    tap(congrats() + "/Ok");
    ASSERT_FALSE(shown(congrats()));
  }

  // The sweeper's switch on the HUD: the brushes down and the water on.
  void switchSweeperOn() {
    tap(kSweeperButton);
    ASSERT_TRUE(truck().getComponent<SliderScript>()->cleaningAnimation);
    run(0.1);
    ASSERT_TRUE(shown("Vehicles/BucketTruck/WaterParticles"));
  }

  // Over each patch in turn on the lane it lies on, stopping a little past
  // the last; each is counted as the sweeper passes.
  void sweep(const std::vector<int>& patches) {
    const Streets s(*roads);
    LanePlace at = here();
    std::vector<Vec2> centre{s.point(at)};
    for (int i : patches) {
      const LanePlace patch = s.placeOf(get(levelPath("Patches/" + std::to_string(i))).position());
      const LanePlace past = s.moved(patch, 6);
      for (Vec2 p : s.way(at, past)) centre.push_back(p);
      at = past;
    }
    const int before = DustyPlaneCollision::counter;
    drive(asRoute(laneOf(centre)), 600, "the patches");
    if (HasFatalFailure()) return;
    run(0.5);
    EXPECT_EQ(DustyPlaneCollision::counter, before + static_cast<int>(patches.size()));
  }

  // Along the bucket's lane past it, clear of its volume, back onto the lane
  // ahead of it; then backs up until the pick-up button shows, presses it and
  // waits until the truck is handed back with the slider one step on.
  void loadBucket(int spawn) {
    const GameObject& point = get(levelPath("SpawnPoints/" + std::to_string(spawn)));
    runUntil([&] { return shown(kBucket) && glm::distance(get(kBucket).position(), point.position()) < 0.01f; }, 1,
             "the bucket at spawn point " + std::to_string(spawn));
    if (HasFatalFailure()) return;
    const Streets s(*roads);
    const LanePlace bucket = s.placeOf(point.position());
    std::vector<Vec2> centre{s.point(here())};
    for (Vec2 p : s.way(here(), s.moved(bucket, -30))) centre.push_back(p);
    std::vector<Vec2> lane = laneOf(centre);
    for (auto [along, lateral] :
         {std::pair{-14.0f, kPassBy}, {10.0f, kPassBy}, {28.0f, driver::kLaneOffset}, {34.0f, driver::kLaneOffset}})
      lane.push_back(s.point(s.moved(bucket, along), lateral));
    drive(asRoute(lane), 600, "bucket " + std::to_string(spawn));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown(kBucket)) << "passing by took the bucket";
    ASSERT_FALSE(kinematic()) << "passing by docked";

    const Vec2 behind = s.point(s.moved(bucket, 2), driver::kLaneOffset);
    driver->reverseTo(Vec3(behind.x, truck().position().y, behind.y));
    runUntil([&] { return shown(kPickUp); }, 30, "the pick-up button");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(kinematic());
    const float before = slider();
    tap(kPickUp);
    runUntil([&] { return slider() > before && !kinematic(); }, 15, "the truck handed back");
    if (HasFatalFailure()) return;
    EXPECT_NEAR(slider() - before, step(), 1e-6f);
    EXPECT_TRUE(shown(kDriveHud));
    driver->hold();
  }

  struct DumpTimes {
    double tipped = 0, released = 0, rearmed = 0;
  };
  // To the yard, round inside it and placed for the last metres before the
  // second bay, then backs in until the yard takes the truck; holds the tip
  // button until the rear reaches the tipped volume, and waits for the
  // release and (unless told not to, so that the truck can leave before the
  // re-armed yard takes it back in) the re-arm.
  DumpTimes dumpAtYard(bool waitForRearm = true) {
    DumpTimes t;
    const Streets s(*roads);
    const GameObject& yard = get(kYard);
    const Vec3 gate = yard.transformPoint(Vec3(0, 0, -48));  // on the gate's street
    const LanePlace from = here();
    // The gate's street, entered from whichever end is nearer by the streets.
    const LanePlace east = s.placeOf(gate, Vec2(1, 0)), west = s.placeOf(gate, Vec2(-1, 0));
    const auto lengthOf = [&](const LanePlace& goal) {
      std::vector<Vec2> w = s.way(from, goal);
      float l = glm::distance(s.point(from), w.front());
      for (std::size_t i = 1; i < w.size(); ++i) l += glm::distance(w[i - 1], w[i]);
      return std::pair{w, l};
    };
    auto [viaEast, eastLength] = lengthOf(east);
    auto [viaWest, westLength] = lengthOf(west);
    std::vector<Vec2> centre{s.point(from)};
    for (Vec2 p : eastLength <= westLength ? viaEast : viaWest) centre.push_back(p);
    const auto local = [&](float x, float z) { return driver::ground(yard.transformPoint(Vec3(x, 0, z))); };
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
    drive(asRoute(lane), 600, "the yard");
    if (HasFatalFailure()) return t;

    const GameObject& entry = get(kEntry);
    // Squared up on the bay's line where the turn ended.
    const float endZ = yard.inverseTransformPoint(truck().position()).z;
    const Vec3 before = yard.transformPoint(Vec3(15, 0, endZ));
    driver::placeForDocking(truck(), Vec3(before.x, truck().position().y, before.z),
                            yard.rotation() * quatFromEuler(Vec3(0, 180, 0)));
    run(0.3);
    const Vec3 beyond = entry.position() + yard.rotation() * Vec3(0, 0, 6);
    driver->reverseTo(Vec3(beyond.x, truck().position().y, beyond.z));
    runUntil([&] { return shown(kTip); }, 30, "the tip button");
    if (HasFatalFailure()) return t;
    EXPECT_TRUE(kinematic());
    EXPECT_FALSE(armed(kEntry));

    holdUntil(
        kTip, [&] { return !armed(kTipped); }, 20, "the rear at the tipped volume");
    if (HasFatalFailure()) return t;
    t.tipped = loop->time();
    runUntil([&] { return !kinematic() && shown(kDriveHud); }, 15, "the release");
    if (HasFatalFailure()) return t;
    t.released = loop->time();
    if (!waitForRearm) return t;
    runUntil([&] { return armed(kEntry); }, 15, "the yard's re-arm");
    t.rearmed = loop->time();
    return t;
  }

  // Forward out of the second bay, round to the gate and right onto the
  // far lane of the gate's street, a little way along it.
  void leaveYard() {
    const GameObject& yard = get(kYard);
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
    drive(asRoute(lane), 120, "the street out of the yard");
  }

  // A finger on a shown control until `done` holds, then lifted.
  void holdUntil(const std::string& path, const std::function<bool()>& done, double limit, const std::string& what) {
    GameObject* g = find(path);
    ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not shown";
    const Vec2 at = g->getComponent<RectTransform>()->rect().center();
    engine->input().queueTouch(0, TouchPhase::Began, at);
    loop->frame();
    runUntil(done, limit, what);
    engine->input().queueTouch(0, TouchPhase::Ended, at);
    loop->frame();
  }

  // Steers off the lane into the nearest car parked ahead on the right.
  void crashIntoParkedCar() {
    const GameObject& t = truck();
    const Vec2 at = driver::ground(t.position()), ahead = driver::ground(t.forward());
    const GameObject* car = nullptr;
    float nearest = 60;
    for (const GameObject* c : GameObject::findGameObjectsWithTag("TrafficCar")) {
      const Vec2 d = driver::ground(c->position()) - at;
      const float along = glm::dot(d, ahead), side = glm::dot(d, driver::rightOf(ahead));
      if (along > 12 && along < nearest && side > 2 && side < 5) {
        car = c;
        nearest = along;
      }
    }
    ASSERT_TRUE(car) << "no car parked ahead";
    const Vec2 target = driver::ground(car->position());
    driver->follow(asRoute({at, at + ahead * 4.0f, target, target + ahead * 20.0f}));
    runUntil([&] { return shown(kLevelFailed); }, 60, "the game-over panel");
  }

  // Along the street by the slipway, turning onto it and down into the river.
  void driveDownSlipway() {
    const Streets s(*roads);
    const Vec3 top = get("Sites/Slipway").position();
    const LanePlace street = s.placeOf(top);
    // The turn's centre line runs a lane offset beyond the slipway's middle,
    // so the lane after the turn is the slipway's middle.
    const LanePlace corner = s.moved(street, driver::kLaneOffset);
    std::vector<Vec2> centre{s.point(here())};
    for (Vec2 p : s.way(here(), corner)) centre.push_back(p);
    centre.push_back(s.point(corner) + driver::rightOf(street.dir) * 60.0f);
    driver->follow(asRoute(laneOf(centre)));
    runUntil([&] { return shown(kLevelFailed); }, 300, "the game-over panel");
  }
};

}  // namespace dc::test
