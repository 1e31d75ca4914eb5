// Every scene a vehicle drives in ends in walls: each vehicle the scene
// offers, held at full throttle through its own input for two minutes
// (straight on, and turned toward the nearest edge), drives up to them and
// stays on the scene's ground inside them. Behind the walls, the fall-back:
// a vehicle put down outside them falls, and comes back to its start at
// rest with one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "ads/ads_manager.h"
#include "career/checkpoint_run_manager.h"
#include "controls/truck_drive.h"
#include "controls/vehicle_touch_input.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/world_bounds.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/vehicles/car_controller.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

constexpr double kFrame = 0.02;  // one physics step a frame
constexpr double kHeld = 120;    // seconds of full throttle
constexpr float kReached = 10;   // metres from the ground's edge: at the wall (2 m thick)

// How the vehicle's own input takes the throttle: the garbage trucks'
// touch input, the drive script's accelerator, the car controller's.
enum class Pedal { Touch, Drive, Car };

// Where it points before the throttle goes down: as the scene starts it,
// turned by `yaw` (degrees clockwise seen from above), turned toward the
// nearest edge of the ground, or put down at `at` facing `yaw` (from +z).
enum class Start { Ahead, Turned, TowardEdge, Placed };

struct EdgeCase {
  std::string_view name;
  std::string_view scene;
  int vehicle = 0;              // GameConstants::vehicle
  int level = 0;                // the saved "level"; in the career the level number
  const char* body = nullptr;   // the driven body
  const char* root = nullptr;   // what turns with it
  const char* towed = nullptr;  // a body hinged to it, turned with it
  Pedal pedal = Pedal::Touch;
  Start start = Start::Ahead;
  Vec3 at{0};
  float yaw = 0;
  double after = 0;  // seconds the scene runs before (the tug comes out after the intro)
};

// The ground inside the walls: the extent of the solid boxes under the
// scene's WorldBounds ground, and its lowest top.
struct Ground {
  Vec2 min{1e30f}, max{-1e30f};
  float lowest = 0;
  bool inside(const Vec3& p) const { return p.x > min.x && p.x < max.x && p.z > min.y && p.z < max.y; }
  float toEdge(const Vec3& p) const { return std::min({p.x - min.x, max.x - p.x, p.z - min.y, max.y - p.z}); }
};

std::string logTail() {
  std::string out;
  const auto& lines = Log::lines();
  for (std::size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i)
    out += "  " + lines[i].text + "\n";
  return out;
}

float headingOf(const GameObject& g) {
  const Vec3 f = g.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class Edges : public ::testing::TestWithParam<EdgeCase> {
 protected:
  void SetUp() override {
    GameConstants::resetToInitialValues();
    Log::clear();
  }
  void TearDown() override {
    engine.reset();
    GameConstants::resetToInitialValues();
    Log::clear();
  }

  // The scene as the menus open it, and its first frame (which brings the
  // vehicle out).
  void open(const EdgeCase& k) {
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
    GameObject::create("AdsManager")->addComponent<AdsManager>();
    const bool career = k.scene == ids::scene::CareerMode;
    engine->prefs().setInt(keys::level, k.level);
    GameConstants::gameMode = career ? ids::mode::Career : ids::mode::Free;
    GameConstants::loadedLevel = career ? k.level - 1 : 0;
    GameConstants::vehicle = k.vehicle;
    GameConstants::controls = ids::controls::Arrow;
    const auto error = engine->loadSceneNow(k.scene);
    ASSERT_FALSE(error) << error->what();
    for (double t = 0; t <= k.after; t += kFrame) engine->step(kFrame);
    scene = engine->activeScene();
    // Straight on, the checkpoint run is won at its last gate and its scene
    // ends there; with its manager off the truck drives on to the wall.
    if (GameObject* run = scene->findPath("CheckpointRun"); run && k.scene == ids::scene::CheckpointRun)
      run->getComponent<CheckpointRunManager>()->setEnabled(false);
    for (const auto& r : scene->roots())
      r->forEach([&](GameObject& g) {
        if (!bounds) bounds = g.getComponent<WorldBounds>();
      });
    ASSERT_TRUE(bounds) << "no WorldBounds in " << k.scene;
    ASSERT_TRUE(bounds->measured());
    ground.lowest = bounds->lowestGround();
    bounds->ground.get()->forEach([&](GameObject& g) {
      const auto* box = g.getComponent<BoxCollider>();
      if (!box || box->isTrigger()) return;
      for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
          const Vec3 p = g.transformPoint(box->center() + box->size() * Vec3(x, 0, z));
          ground.min = glm::min(ground.min, Vec2(p.x, p.z));
          ground.max = glm::max(ground.max, Vec2(p.x, p.z));
        }
    });
    GameObject* driven = find(k.body);
    ASSERT_TRUE(driven) << k.body;
    body = driven->getComponent<Rigidbody>();
    ASSERT_TRUE(body) << k.body;
    ASSERT_TRUE(body->gameObject().activeInHierarchy()) << k.body << " is not out";
  }

  GameObject* find(const char* path) const { return path ? scene->findPath(path) : nullptr; }

  // Turns the vehicle (and what it tows) about its body by `degrees`
  // clockwise seen from above, or puts it down at a pose.
  void turn(const EdgeCase& k, float degrees) {
    const Quat q = glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
    const Vec3 pivot = body->gameObject().position();
    for (const char* path : {k.root, k.towed})
      if (GameObject* g = find(path)) {
        g->setPosition(pivot + q * (g->position() - pivot));
        g->setRotation(q * g->rotation());
      }
  }
  void point(const EdgeCase& k) {
    const Vec3 p = body->gameObject().position();
    if (k.start == Start::Turned) {
      turn(k, k.yaw);
    } else if (k.start == Start::TowardEdge) {
      const float d[4] = {ground.max.y - p.z, ground.max.x - p.x, p.z - ground.min.y, p.x - ground.min.x};
      const int nearest = static_cast<int>(std::min_element(d, d + 4) - d);
      turn(k, 90.0f * static_cast<float>(nearest) - headingOf(body->gameObject()));
    } else if (k.start == Start::Placed) {
      GameObject* root = find(k.root);
      root->setPosition(k.at);
      root->setRotation(glm::angleAxis(glm::radians(k.yaw), Vec3(0, 1, 0)));
    }
  }

  void pedalDown(const EdgeCase& k) const {
    GameObject& g = body->gameObject();
    switch (k.pedal) {
      case Pedal::Touch:
        find(k.root)->getComponent<VehicleTouchInput>()->hookAccelrateAxis(1);
        break;
      case Pedal::Drive:
        g.getComponent<TruckDrive>()->accelerator = 1;
        break;
      case Pedal::Car:
        g.getComponent<CarController>()->touchThrottle = 1;
        break;
    }
  }

  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  WorldBounds* bounds = nullptr;
  Rigidbody* body = nullptr;
  Ground ground;
};

TEST_P(Edges, FullThrottleForTwoMinutesEndsAtTheWallOnTheGround) {
  const EdgeCase& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(open(k));
  point(k);
  const GameObject& g = body->gameObject();
  float closest = ground.toEdge(g.position());
  for (double t = 0; t < kHeld; t += kFrame) {
    pedalDown(k);
    engine->step(kFrame);
    if (engine->activeScene() != scene) break;  // the checkpoint run's clock ran out
    const Vec3 p = g.position();
    ASSERT_TRUE(ground.inside(p) && p.y > ground.lowest - 1)
        << "left the ground at " << t << " s: (" << p.x << ", " << p.y << ", " << p.z << ")\n"
        << logTail();
    closest = std::min(closest, ground.toEdge(p));
  }
  EXPECT_LT(closest, kReached) << "it never reached the wall\n" << logTail();
  EXPECT_EQ(Log::count("WorldBounds:"), 0) << logTail();
}

constexpr const char* kDrum = "Vehicles/DrumTruck";
constexpr const char* kBucket = "Vehicles/BucketTruck";
constexpr const char* kCar = "Vehicles/CarTruck";
constexpr const char* kDrive = "Vehicles/DriveTruck";
constexpr const char* kTanker = "Vehicles/Tanker";
constexpr const char* kTankerFront = "Vehicles/Tanker/TruckFront";
constexpr const char* kTowTruck = "Road/TowTruck";
constexpr const char* kTowedCar = "Road/Towed/TowedCar";
constexpr const char* kTug = "Flug/Tug";
constexpr const char* kCraneTruck = "CraneTruck";

const EdgeCase kCases[] = {
    {"ProvingDrumAhead", ids::scene::ProvingGround, 0, 0, kDrum, kDrum, nullptr, Pedal::Touch},
    {"ProvingBucketAhead", ids::scene::ProvingGround, 1, 0, kBucket, kBucket, nullptr, Pedal::Touch},
    {"ProvingTankerAhead", ids::scene::ProvingGround, 3, 0, kTankerFront, kTanker, nullptr, Pedal::Drive},
    {"ProvingTankerTurned", ids::scene::ProvingGround, 3, 0, kTankerFront, kTanker, nullptr, Pedal::Drive,
     Start::Turned, Vec3(0), 90},
    {"ProvingCarTruckAhead", ids::scene::ProvingGround, 4, 0, kCar, kCar, nullptr, Pedal::Car},
    {"ProvingCarTruckTurned", ids::scene::ProvingGround, 4, 0, kCar, kCar, nullptr, Pedal::Car, Start::Turned, Vec3(0),
     270},
    {"ProvingDriveTruckAhead", ids::scene::ProvingGround, 5, 0, kDrive, kDrive, nullptr, Pedal::Drive},
    // Not straight ahead: that runs through the destination, and a delivery
    // hands the scene over to the aeroplane's tow, putting the tow truck away.
    {"TowingTurnedAround", ids::scene::Towing, 0, 1, kTowTruck, kTowTruck, kTowedCar, Pedal::Car, Start::Turned,
     Vec3(0), 180},
    {"TowingTurned", ids::scene::Towing, 0, 1, kTowTruck, kTowTruck, kTowedCar, Pedal::Car, Start::Turned, Vec3(0), 90},
    {"TowingTugTowardEdge", ids::scene::Towing, 0, 4, kTug, kTug, nullptr, Pedal::Car, Start::TowardEdge, Vec3(0), 0,
     4},
    {"CheckpointAhead", ids::scene::CheckpointRun, 0, 11, kDrum, kDrum, nullptr, Pedal::Touch},
    {"CheckpointTowardEdge", ids::scene::CheckpointRun, 0, 11, kDrum, kDrum, nullptr, Pedal::Touch, Start::TowardEdge},
    {"CraneTowardEdge", ids::scene::CraneSite, 0, 0, kCraneTruck, kCraneTruck, nullptr, Pedal::Touch,
     Start::TowardEdge},
    {"CraneTurned", ids::scene::CraneSite, 0, 0, kCraneTruck, kCraneTruck, nullptr, Pedal::Touch, Start::Turned,
     Vec3(0), 270},
    {"CareerOutsideTheRingEast", ids::scene::CareerMode, 0, 1, kDrum, kDrum, nullptr, Pedal::Touch, Start::Placed,
     Vec3(450, 0.7f, -420), 90},
    {"FreeBucketAhead", ids::scene::FreeMode, 1, 0, kBucket, kBucket, nullptr, Pedal::Touch},
    {"FreeBucketTowardEdge", ids::scene::FreeMode, 1, 0, kBucket, kBucket, nullptr, Pedal::Touch, Start::TowardEdge},
    {"FreeDrumDownTheRiver", ids::scene::FreeMode, 0, 0, kDrum, kDrum, nullptr, Pedal::Touch, Start::Placed,
     Vec3(420, -3.3f, 150), 90},
};

INSTANTIATE_TEST_SUITE_P(Scenes, Edges, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The second line, in each scene: the vehicle (with what it tows) put down
// 30 m beyond the east wall falls; 50 m under the scene's lowest ground it
// is back where it started, at rest, with one line naming it, and it settles
// there on the ground. The helicopter needs it most: it can fly over the
// walls.
class OutsideTheWalls : public Edges {};

TEST_P(OutsideTheWalls, AVehiclePutDownBeyondTheWallFallsAndComesBackToItsStart) {
  const EdgeCase& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(open(k));
  const GameObject& g = body->gameObject();
  ASSERT_TRUE(body->hasStartPose());
  const Vec3 start = body->startPosition();
  const Vec3 out(ground.max.x + 30 - g.position().x, 0, 0);
  for (const char* path : {k.root, k.towed})
    if (GameObject* o = find(path)) o->setPosition(o->position() + out);

  float lowest = g.position().y;
  for (double t = 0; t < 10 && !Log::contains("WorldBounds:"); t += kFrame) {
    lowest = std::min(lowest, g.position().y);
    engine->step(kFrame);
  }
  ASSERT_EQ(Log::count("WorldBounds: " + g.path() + " fell to ("), 1) << logTail();
  const float limit = ground.lowest - bounds->fallDepth;
  EXPECT_LT(lowest, limit + 2);
  EXPECT_GT(lowest, limit);
  EXPECT_LT(glm::length(g.position() - start), 0.01f);
  EXPECT_LT(glm::length(body->velocity()), 0.01f);
  for (const char* path : {k.root, k.towed})  // a trailer or a towed car with it
    if (GameObject* o = find(path))
      o->forEach([](GameObject& part) {
        if (const auto* rb = part.getComponent<Rigidbody>(); rb && part.activeInHierarchy())
          EXPECT_LT(glm::length(part.position() - rb->startPosition()), 0.5f) << part.path();
      });

  for (double t = 0; t < 3; t += kFrame) engine->step(kFrame);
  const Vec3 p = g.position();
  EXPECT_LT(glm::length(Vec2(p.x - start.x, p.z - start.z)), 1) << p.x << ", " << p.z;
  EXPECT_GT(p.y, ground.lowest);
  EXPECT_LT(p.y, start.y + 0.1f);
  EXPECT_EQ(Log::count("WorldBounds:"), 1) << logTail();
}

constexpr const char* kHeliBody = "Vehicles/Helicopter/Body";
constexpr const char* kHeli = "Vehicles/Helicopter";

const EdgeCase kOutside[] = {
    {"ProvingDrumTruck", ids::scene::ProvingGround, 0, 0, kDrum, kDrum},
    {"ProvingHelicopter", ids::scene::ProvingGround, 2, 0, kHeliBody, kHeli},
    {"ProvingTanker", ids::scene::ProvingGround, 3, 0, kTankerFront, kTanker},
    {"TowingTowTruck", ids::scene::Towing, 0, 1, kTowTruck, kTowTruck, kTowedCar},
    {"CheckpointRun", ids::scene::CheckpointRun, 0, 11, kDrum, kDrum},
    {"CraneSite", ids::scene::CraneSite, 0, 0, kCraneTruck, kCraneTruck},
    {"Career", ids::scene::CareerMode, 0, 1, kDrum, kDrum},
    {"FreeHelicopter", ids::scene::FreeMode, 2, 0, kHeliBody, kHeli},
};

INSTANTIATE_TEST_SUITE_P(Scenes, OutsideTheWalls, ::testing::ValuesIn(kOutside),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dc::test
