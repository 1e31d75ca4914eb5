// The proving ground with the real scene, prefabs and assets: the vehicle the
// game state names comes out with its paint and control set; the drum
// truck's driving figures through its input component alone, at three frame
// rates; the helicopter's lift, hover, stick and engine limits; crashes by
// game mode; the HUD pedals of the other trucks; the drive-script trucks'
// figures on the script's own engine power; and a whole run through the
// command line, twice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "controls/change_controls.h"
#include "controls/drive_script_oil_t_anker.h"
#include "controls/proving_ground_manager.h"
#include "controls/steering_dial.h"
#include "controls/truck_drive.h"
#include "controls/vehicle_touch_input.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/log.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/helicopter_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"
#include "support/truck_figures.h"

namespace dc::test {
namespace {

constexpr float kKmh = 3.6f;
constexpr const char* kVehicles[] = {"DrumTruck", "BucketTruck", "Helicopter", "Tanker", "CarTruck", "DriveTruck"};

std::string vehiclePath(int code) { return std::string("Vehicles/") + kVehicles[code]; }

// One run of the proving ground: the game state set, the scene loaded by name
// from the real assets, then frames at a fixed rate.
class Ground {
 public:
  explicit Ground(int vehicle, double fps = 60, std::string_view mode = ids::mode::Free,
                  std::string_view controls = ids::controls::Arrow)
      : frame_(1.0 / fps) {
    GameConstants::resetToInitialValues();
    Log::clear();
    GameConstants::vehicle = vehicle;
    GameConstants::gameMode = mode;
    GameConstants::controls = controls;
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine_ = std::make_unique<Engine>(c);
    if (auto err = engine_->loadSceneNow(ids::scene::ProvingGround)) ADD_FAILURE() << err->what();
  }
  ~Ground() {
    engine_.reset();
    GameConstants::resetToInitialValues();
  }

  Engine& engine() { return *engine_; }
  double frameTime() const { return frame_; }
  double time() const { return engine_->time(); }

  GameObject* find(const std::string& path) const {
    Scene* s = engine_->activeScene();
    return s ? s->findPath(path) : nullptr;
  }
  template <class T>
  T* get(const std::string& path) const {
    GameObject* g = find(path);
    return g ? g->getComponent<T>() : nullptr;
  }

  void frame() { engine_->step(frame_); }
  void run(double seconds) {
    for (long i = std::lround(seconds / frame_); i > 0; --i) frame();
  }
  // Frames until `done` holds or `limit` seconds pass; the time it took, or -1.
  template <class F>
  double runUntil(F&& done, double limit) {
    for (double t = 0; t < limit; t += frame_) {
      if (done()) return t;
      frame();
    }
    return done() ? limit : -1;
  }

  // The screen point of a HUD widget's centre, and a finger on it.
  Vec2 centre(const std::string& path) const {
    auto* rt = get<RectTransform>(path);
    return rt ? rt->rect().center() : Vec2(-1);
  }
  void press(int finger, Vec2 at) { engine_->input().queueTouch(finger, TouchPhase::Began, at); }
  void move(int finger, Vec2 at) { engine_->input().queueTouch(finger, TouchPhase::Moved, at); }
  void lift(int finger, Vec2 at) { engine_->input().queueTouch(finger, TouchPhase::Ended, at); }

 private:
  double frame_;
  std::unique_ptr<Engine> engine_;
};

// ---- the manager --------------------------------------------------------------------------------

TEST(ProvingGroundManager, BringsOutTheNamedVehicleAloneAndLogsIt) {
  struct Case {
    int vehicle;
    int shown;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vehicle);
    Ground g(c.vehicle);
    g.frame();
    for (int v = 0; v < ProvingGroundManager::kVehicleCount; ++v)
      EXPECT_EQ(g.find(vehiclePath(v))->activeSelf(), v == c.shown) << kVehicles[v];
    EXPECT_FALSE(g.find("Main Camera")->activeSelf());
    EXPECT_EQ(Log::count("Proving ground: vehicle"), 1);
    EXPECT_TRUE(Log::contains("Proving ground: vehicle " + std::to_string(c.shown) + " " + kVehicles[c.shown]));
  }
}

// The garbage trucks' HUD and the helicopter's stick follow `controls`.
TEST(ProvingGroundManager, ShowsTheControlSetOfTheChosenInput) {
  struct Case {
    int vehicle;
    std::string_view controls;
    bool wheel, arrows, brake, tiltBrake;
  } cases[] = {
      {0, ids::controls::Steering, true, false, true, false}, {0, ids::controls::Arrow, false, true, true, false},
      {0, ids::controls::Tilt, false, false, false, true},    {1, ids::controls::Arrow, false, true, true, false},
      {1, ids::controls::Tilt, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kVehicles[c.vehicle]) + " " + std::string(c.controls));
    Ground g(c.vehicle, 60, ids::mode::Free, c.controls);
    g.frame();
    const std::string hud = vehiclePath(c.vehicle) + "/Hud/Canvas/";
    EXPECT_EQ(g.find(hud + "Steering")->activeSelf(), c.wheel);
    EXPECT_EQ(g.find(hud + "LeftArrow")->activeSelf(), c.arrows);
    EXPECT_EQ(g.find(hud + "RightArrow")->activeSelf(), c.arrows);
    EXPECT_EQ(g.find(hud + "Brake")->activeSelf(), c.brake);
    EXPECT_EQ(g.find(hud + "TiltBrake")->activeSelf(), c.tiltBrake);
    EXPECT_TRUE(g.find(hud + "Accelerator")->activeSelf());
  }
  for (std::string_view controls : {ids::controls::Steering, ids::controls::Tilt}) {
    Ground g(ProvingGroundManager::Helicopter, 60, ids::mode::Free, controls);
    g.frame();
    EXPECT_EQ(g.find("Vehicles/Helicopter/Hud/LeftStick")->activeSelf(), controls == ids::controls::Steering);
  }
}

// The paint rule's parts of both trucks, and what the paint variants carry.
struct PaintSlot {
  const char* part;
  std::size_t slot;
};
constexpr PaintSlot kDrumPaint[] = {{"Body", 0}, {"Lifter/Arms", 0}, {"Cab", 0}, {"Cab", 1}};
constexpr PaintSlot kBucketFront[] = {{"Cab", 0}};
constexpr PaintSlot kBucketBack[] = {{"Tank", 0}, {"Tank/Hatch", 0}, {"Container", 0}};

std::string paintAt(const Ground& g, const std::string& truck, const PaintSlot& p) {
  const auto* r = g.get<Renderer>(truck + "/" + p.part);
  return r && p.slot < r->materials.size() ? r->materials[p.slot] : "(none)";
}

// A player changes vehicle with the next-vehicle button (the last one wraps
// to the first) and leaves for the mode menu with the back button or key.
TEST(ProvingGroundManager, NextVehicleAndBackButtons) {
  {
    Ground g(ProvingGroundManager::DriveTruck);
    g.frame();
    g.press(0, g.centre("Canvas/NextVehicle"));
    g.frame();
    g.lift(0, g.centre("Canvas/NextVehicle"));
    g.frame();
    g.frame();
    EXPECT_EQ(GameConstants::vehicle, ProvingGroundManager::DrumTruck);
    EXPECT_EQ(g.engine().activeScene()->name(), ids::scene::ProvingGround);
    EXPECT_TRUE(g.find("Vehicles/DrumTruck")->activeSelf());
  }
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    Ground g(ProvingGroundManager::Tanker);
    g.frame();
    if (key) {
      g.engine().input().queueKeyDown(std::string(ids::key::Back));
    } else {
      g.press(0, g.centre("Canvas/Back"));
      g.frame();
      g.lift(0, g.centre("Canvas/Back"));
    }
    g.frame();
    g.frame();
    EXPECT_EQ(g.engine().activeScene()->name(), ids::scene::GameMode);
  }
}

TEST(ProvingGroundManager, PaintsBothTrucksByTheChosenPaint) {
  struct Case {
    int texture;
    const char *drum, *front, *back;
  } cases[] = {{0, "truck1_paint0", "truck2_paint0", "truck2_paint0"},
               {1, "truck1_paint1", "truck2_paint1", "truck2_paint1"},
               {2, "truck1_paint0", "truck2_paint0", "truck2_paint0"}};  // any other value: as the prefab has it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texture);
    Ground g(ProvingGroundManager::BucketTruck);
    GameConstants::texture = c.texture;
    g.frame();
    // The rule's child indices reach the parts the paths name.
    ASSERT_EQ(g.find("Vehicles/DrumTruck")->child(3), g.find("Vehicles/DrumTruck/Body"));
    ASSERT_EQ(g.find("Vehicles/DrumTruck")->child(5)->child(1), g.find("Vehicles/DrumTruck/Lifter/Arms"));
    ASSERT_EQ(g.find("Vehicles/BucketTruck")->child(17), g.find("Vehicles/BucketTruck/Cab"));
    ASSERT_EQ(g.find("Vehicles/BucketTruck")->child(9)->child(2), g.find("Vehicles/BucketTruck/Tank/Hatch"));
    for (const auto& p : kDrumPaint) EXPECT_EQ(paintAt(g, "Vehicles/DrumTruck", p), c.drum) << p.part;
    for (const auto& p : kBucketFront) EXPECT_EQ(paintAt(g, "Vehicles/BucketTruck", p), c.front) << p.part;
    for (const auto& p : kBucketBack) EXPECT_EQ(paintAt(g, "Vehicles/BucketTruck", p), c.back) << p.part;
  }
}

TEST(ProvingGroundManager, PaintVariantsCarryTheSecondPaintOfTheRule) {
  Ground g(ProvingGroundManager::DrumTruck);
  GameConstants::texture = 1;
  g.frame();
  for (const auto& p : kDrumPaint)
    EXPECT_EQ(paintAt(g, "Showroom/DrumTruckPaint2", p), paintAt(g, "Vehicles/DrumTruck", p)) << p.part;
  for (const auto& p : kBucketFront)
    EXPECT_EQ(paintAt(g, "Showroom/BucketTruckPaint2", p), paintAt(g, "Vehicles/BucketTruck", p)) << p.part;
  for (const auto& p : kBucketBack)
    EXPECT_EQ(paintAt(g, "Showroom/BucketTruckPaint2", p), paintAt(g, "Vehicles/BucketTruck", p)) << p.part;
}

// With each steering input, every widget control a vehicle's HUD shows is on
// screen and takes a press at its centre: nothing shown with it covers it.
// (The tanker's HUD is picture buttons only; its own test presses them.)
TEST(ProvingGroundHuds, EveryShownControlTakesAPressAtItsCentre) {
  for (int vehicle = 0; vehicle < ProvingGroundManager::kVehicleCount; ++vehicle)
    for (std::string_view controls : {ids::controls::Steering, ids::controls::Arrow, ids::controls::Tilt}) {
      SCOPED_TRACE(std::string(kVehicles[vehicle]) + " " + std::string(controls));
      Ground g(vehicle, 60, ids::mode::Free, controls);
      g.frame();
      int shown = 0;
      g.find(vehiclePath(vehicle))->forEach([&](GameObject& o) {
        const bool control = o.getComponent<Button>() || o.getComponent<EventTrigger>();
        if (!control || !o.activeInHierarchy()) return;
        ++shown;
        const Rect r = o.getComponent<RectTransform>()->rect();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= 1280 && r.yMax() <= 720) << o.path() << " is off screen";
        EXPECT_EQ(g.engine().ui().pressTarget(r.center()), &o) << o.path() << " is covered";
      });
      if (vehicle != ProvingGroundManager::Tanker) {
        EXPECT_GT(shown, 0);
      }
    }
}

// ---- the drum truck's driving figures -----------------------------------------------------------

// The drum truck on the proving ground, driven only through its input
// component's pedal and arrow hooks.
struct DrumTruck {
  Ground g;
  GameObject* truck;
  VehicleTouchInput* input;
  VehicleController* controller;
  Rigidbody* body;

  // Put down at a ground point on the lane, facing +z turned by `yaw`, before the first frame.
  DrumTruck(double fps, Vec3 at = Vec3(0), float yaw = 0, std::string_view mode = ids::mode::Free)
      : g(ProvingGroundManager::DrumTruck, fps, mode) {
    truck = g.find("Vehicles/DrumTruck");
    input = truck->getComponent<VehicleTouchInput>();
    controller = truck->getComponent<VehicleController>();
    body = truck->getComponent<Rigidbody>();
    place(at + Vec3(0, rideHeight(), 0), quatFromEuler(Vec3(0, yaw, 0)));
  }
  void place(Vec3 position, Quat rotation) const {
    truck->setPosition(position);
    truck->setRotation(rotation);
  }
  // The height of the wheel mounts over the ground with the springs at their rest point.
  float rideHeight() const {
    const auto* w = truck->findChild("Wheels/RearLeft")->getComponent<WheelCollider>();
    return w->radius + w->suspensionDistance * (1 - w->suspensionSpring.targetPosition);
  }
  float speed() const { return controller->speed(); }
  float kmh() const { return speed() * kKmh; }
  Vec3 position() const { return truck->position(); }
  void pedal(float value) const { input->hookAccelrateAxis(value); }
  void steer(float value) const { input->hookSteerAxis(value); }
};

// The furthest forward a corner of the hull's front face reaches (world z).
float hullFront(const BoxCollider& hull) {
  const Vec3 half = hull.size() / 2.0f;
  float front = -1e9f;
  for (float x : {-half.x, half.x})
    for (float y : {-half.y, half.y})
      front = std::max(front, hull.gameObject().transformPoint(hull.center() + Vec3(x, y, half.z)).z);
  return front;
}

// The drum truck on the proving ground's own sites: the lane at the origin,
// the scene's ramp, and the building lane up to Block1. Its nose is the
// furthest of the hull's front corners, so a truck pitched or turned against
// the building is still measured at the part that touches it.
class DrumTruckDriver final : public TruckDriver {
 public:
  DrumTruckDriver(double fps, TruckSite site) : t_(fps, site == TruckSite::Building ? Vec3(-40, 0, 0) : Vec3(0)) {
    hull_ = t_.truck->findChild("Hull")->getComponent<BoxCollider>();
    const GameObject* block = t_.g.find("World/Buildings/Block1");
    face_ = block->position().z - block->getComponent<BoxCollider>()->size().z / 2;
    if (site == TruckSite::Ramp) {
      const GameObject* r = t_.g.find("World/Ramp");
      const float halfThickness = r->getComponent<BoxCollider>()->size().y / 2;
      t_.place(r->position() + r->up() * (halfThickness + t_.rideHeight()), r->rotation());
    }
  }

  double frameTime() const override { return t_.g.frameTime(); }
  void frame() override { t_.g.frame(); }
  // One pedal axis: forward positive, the brake negative.
  void drive(const TruckControls& c) override {
    t_.pedal(c.throttle - c.brake);
    t_.steer(c.steer);
    t_.input->ApplyHandbrakes(c.handbrake);
  }
  const Rigidbody& body() const override { return *t_.body; }
  float speed() const override { return t_.speed(); }
  float nose() const override { return hullFront(*hull_); }
  float buildingFace() const override { return face_; }

 private:
  DrumTruck t_;
  const BoxCollider* hull_;
  float face_;
};

// Unlike the rig, held on the ramp by the handbrake, as a player parks it.
FigureBook& drumTruckFigures() {
  static FigureBook book([](double fps, TruckSite site) { return std::make_unique<DrumTruckDriver>(fps, site); },
                         RampHold::Handbrake);
  return book;
}

class DrumTruckFigures : public ::testing::TestWithParam<double> {};

TEST_P(DrumTruckFigures, HoldAtThisFrameRate) { expectTruckFigures(drumTruckFigures().at(GetParam())); }

INSTANTIATE_TEST_SUITE_P(FrameRates, DrumTruckFigures, ::testing::ValuesIn(kFigureFrameRates), frameRateName);

TEST(DrumTruckFiguresAcrossFrameRates, AgreeWithinFivePercent) {
  expectFiguresAgreeAcrossFrameRates(drumTruckFigures());
}

// ---- the helicopter ---------------------------------------------------------------------------

struct Heli {
  Ground g;
  HelicopterController* heli;
  GameObject* body;

  explicit Heli(std::string_view controls = ids::controls::Steering, double fps = 60)
      : g(ProvingGroundManager::Helicopter, fps, ids::mode::Free, controls) {
    body = g.find("Vehicles/Helicopter")->child(3);
    heli = body->getComponent<HelicopterController>();
    g.frame();
  }
  float height() const { return body->position().y; }
  // A finger on a stick's centre, dragged `by` pixels.
  void holdStick(int finger, const std::string& stick, Vec2 by) {
    const Vec2 c = g.centre("Vehicles/Helicopter/Hud/" + stick);
    g.press(finger, c);
    g.frame();
    g.move(finger, c + by);
    g.frame();
  }
  void releaseStick(int finger, const std::string& stick) {
    g.lift(finger, g.centre("Vehicles/Helicopter/Hud/" + stick));
    g.frame();
  }
  void liftOff() {
    g.engine().input().queueKeyDown("space", true);
    g.runUntil([&] { return height() > 3; }, 20);
    g.engine().input().queueKeyUp("space");
    g.frame();
  }
  // Holds the engine at the force that balances the weight and lets the climb die out.
  void hover() {
    heli->setEngineForce(heli->hoverEngineForce);
    g.run(6);
  }
};

TEST(Helicopter, ItsRigidBodyIsOnChildThree) {
  Heli h;
  EXPECT_EQ(h.body->name(), "Body");
  EXPECT_TRUE(h.body->getComponent<Rigidbody>());
  EXPECT_EQ(h.heli->body.get(), h.body->getComponent<Rigidbody>());
}

TEST(Helicopter, LiftsOffWithTheSpeedUpInput) {
  for (const bool stick : {true, false}) {
    SCOPED_TRACE(stick ? "right stick up" : "space key");
    Heli h;
    const float ground = h.height();
    h.g.run(1);
    EXPECT_NEAR(h.height(), ground, 0.05f) << "rose with no input";
    if (stick)
      h.holdStick(0, "RightStick", Vec2(0, 200));
    else
      h.g.engine().input().queueKeyDown("space", true);
    h.g.run(9);
    EXPECT_GT(h.heli->engineForce(), h.heli->hoverEngineForce);
    EXPECT_FALSE(h.heli->isOnGround());
    EXPECT_GT(h.height(), ground + 3);
  }
}

TEST(Helicopter, HoversHoldingTheEngineForce) {
  Heli h;
  h.liftOff();
  h.hover();
  const float from = h.height();
  float drift = 0;
  for (double s = 0; s < 10; s += h.g.frameTime()) {
    h.g.frame();
    drift = std::max(drift, std::abs(h.height() - from));
  }
  EXPECT_LT(drift, 0.5f);
  EXPECT_FALSE(h.heli->isOnGround());
}

TEST(Helicopter, MovesWithTheLeftStick) {
  struct Case {
    Vec2 drag;
    Vec3 way;  // in the helicopter's own axes
  } cases[] = {{{0, 200}, {0, 0, 1}}, {{0, -200}, {0, 0, -1}}, {{200, 0}, {1, 0, 0}}, {{-200, 0}, {-1, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
    Heli h;
    h.liftOff();
    h.hover();
    const Vec3 from = h.body->position();
    const Quat heading = h.body->rotation();
    h.holdStick(1, "LeftStick", c.drag);
    h.g.run(4);
    h.releaseStick(1, "LeftStick");
    const Vec3 moved = glm::inverse(heading) * (h.body->position() - from);
    EXPECT_GT(glm::dot(moved, c.way), 5) << "moved " << moved.x << ", " << moved.z;
  }
}

// In tilt mode the helicopter follows the device: tipped forward or to the
// side it flies that way; held flat it stops asking to move at once.
TEST(Helicopter, InTiltModeFollowsTheDevice) {
  struct Case {
    Vec3 tilt;
    Vec3 way;  // in the helicopter's own axes
  } cases[] = {{{0, 0.5f, 0}, {0, 0, 1}}, {{0.5f, 0, 0}, {1, 0, 0}}, {{-0.5f, 0, 0}, {-1, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tilt.x << "," << c.tilt.y);
    Heli h(ids::controls::Tilt);
    auto& input = h.g.engine().input();
    input.setAcceleration(Vec3(0, 0, -1));  // flat
    h.liftOff();
    h.hover();
    const Vec3 from = h.body->position();
    const Quat heading = h.body->rotation();
    input.setAcceleration(c.tilt + Vec3(0, 0, -1));
    h.g.run(4);
    const Vec3 moved = glm::inverse(heading) * (h.body->position() - from);
    EXPECT_GT(glm::dot(moved, c.way), 5) << "moved " << moved.x << ", " << moved.z;
    input.setAcceleration(Vec3(0, 0, -1));
    h.g.frame();
    h.g.frame();
    EXPECT_EQ(h.heli->moveRequest, Vec2(0)) << "held flat, it still asks to move";
  }
}

// The helicopter's figures do not depend on the frame rate: the time to lift
// off, the climb of the hover and a stick's run agree within 5 percent.
TEST(Helicopter, FiguresAgreeAcrossFrameRates) {
  struct Figures {
    double liftOff = 0;
    double climb = 0;
    double run = 0;
  };
  std::vector<Figures> all;
  for (double fps : kFigureFrameRates) {
    SCOPED_TRACE(fps);
    Heli h(ids::controls::Steering, fps);
    Figures f;
    h.g.engine().input().queueKeyDown("space", true);
    f.liftOff = h.g.runUntil([&] { return h.height() > 3; }, 20);
    h.g.engine().input().queueKeyUp("space");
    h.g.frame();
    const float at = h.height();
    h.hover();
    f.climb = h.height() - at;
    const Vec3 from = h.body->position();
    h.holdStick(1, "LeftStick", Vec2(0, 200));
    h.g.run(4);
    f.run = glm::length(h.body->position() - from);
    all.push_back(f);
  }
  for (double Figures::*m : {&Figures::liftOff, &Figures::climb, &Figures::run}) {
    double lo = 1e9, hi = -1e9;
    for (const Figures& f : all) lo = std::min(lo, f.*m), hi = std::max(hi, f.*m);
    EXPECT_GT(lo, 0);
    EXPECT_LE(hi - lo, 0.05 * hi) << lo << " .. " << hi;
  }
}

TEST(Helicopter, EngineForceHoldsAtEightyAndNeverFallsBelowZero) {
  Heli h;
  auto& input = h.g.engine().input();
  input.queueKeyDown("space", true);
  h.g.run(12);
  EXPECT_FLOAT_EQ(h.heli->engineForce(), HelicopterController::kMaxEngineForce);
  h.g.run(2);
  EXPECT_FLOAT_EQ(h.heli->engineForce(), HelicopterController::kMaxEngineForce);
  input.queueKeyUp("space");
  input.queueKeyDown("c", true);
  float lowest = 1e9f;
  for (double s = 0; s < 15; s += h.g.frameTime()) {
    h.g.frame();
    lowest = std::min(lowest, h.heli->engineForce());
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(h.heli->engineForce(), 0);
}

// ---- crashes ------------------------------------------------------------------------------------

// Driving into a parked traffic car and into the water: in career mode the
// crash flag goes up 1 s after the contact, in free mode never.
TEST(ProvingGroundCrashes, RaiseTheCrashFlagASecondLaterInCareerModeOnly) {
  struct Case {
    const char* what;
    Vec3 start;
    const char* obstacle;
  } cases[] = {{"traffic car", {80, 0, 40}, "World/Traffic/ParkedCar1"}, {"water", {-80, 0, 35}, "World/Water"}};
  for (const auto& c : cases)
    for (std::string_view mode : {ids::mode::Career, ids::mode::Free}) {
      SCOPED_TRACE(std::string(c.what) + " in " + std::string(mode));
      DrumTruck t(60, c.start, 0, mode);
      const GameObject* o = t.g.find(c.obstacle);
      const float near = o->position().z - o->getComponent<BoxCollider>()->size().z / 2;
      const auto* hull = t.truck->findChild("Hull")->getComponent<BoxCollider>();
      const float nose = hull->center().z + hull->size().z / 2;
      t.g.run(0.5);
      t.pedal(1);
      const double reached = t.g.runUntil([&] { return t.position().z + nose >= near; }, 15);
      ASSERT_GE(reached, 0) << "never reached it";
      t.pedal(0);
      const double contact = t.g.time();
      const double raised = t.g.runUntil([] { return GameConstants::crashed; }, 3);
      if (mode == ids::mode::Career) {
        ASSERT_GE(raised, 0) << "no crash";
        EXPECT_NEAR(t.g.time() - contact, 1, 0.1);
      } else {
        EXPECT_LT(raised, 0) << "a crash in free mode";
      }
    }
}

// ---- the other trucks' HUDs ---------------------------------------------------------------------

// The tanker's picture buttons ray-cast from its HUD camera: a tap on the
// gear lever puts it in forward, holding the race pedal drives it off.
TEST(ProvingGroundTanker, DrivesOffWithTheGearLeverAndTheRacePedal) {
  Ground g(ProvingGroundManager::Tanker);
  g.frame();
  const Camera* cam = g.get<Camera>("Vehicles/Tanker/Hud/Hud Camera");
  ASSERT_TRUE(cam);
  const auto screen = [&](const std::string& button) {
    return Vec2(cam->worldToScreenPoint(g.find("Vehicles/Tanker/Hud/" + button)->position()));
  };
  const GameObject* front = g.find("Vehicles/Tanker/TruckFront");
  const Vec3 from = front->position();
  g.press(0, screen("GearLever"));
  g.frame();
  g.lift(0, screen("GearLever"));
  g.frame();
  g.press(1, screen("RacePedal"));
  g.run(6);
  EXPECT_GT(front->getComponent<DriveScript_OilTAnker>()->accelerator, 0);
  EXPECT_GT(glm::dot(front->position() - from, front->forward()), 3);
  g.lift(1, screen("RacePedal"));
  g.frame();
  EXPECT_EQ(front->getComponent<DriveScript_OilTAnker>()->accelerator, 0);
}

// The trucks outside ChangeControls steer by `controls`: their own wheel, the
// arrow buttons, or the device's tilt; the other two stay off.
TEST(ProvingGroundSteering, TankerCarAndDriveTruckSteerByTheControlsSetting) {
  struct Case {
    int vehicle;
    std::string_view controls;
    bool wheelOn, arrowsShown;
  };
  const Case cases[] = {
      {ProvingGroundManager::Tanker, ids::controls::Steering, true, false},
      {ProvingGroundManager::Tanker, ids::controls::Arrow, false, true},
      {ProvingGroundManager::Tanker, ids::controls::Tilt, false, false},
      {ProvingGroundManager::CarTruck, ids::controls::Steering, true, false},
      {ProvingGroundManager::CarTruck, ids::controls::Arrow, false, true},
      {ProvingGroundManager::CarTruck, ids::controls::Tilt, false, false},
      {ProvingGroundManager::DriveTruck, ids::controls::Tilt, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(kVehicles[k.vehicle]) + " " + std::string(k.controls));
    Ground g(k.vehicle, 60, ids::mode::Free, k.controls);
    g.frame();
    const std::string wheel =
        k.vehicle == ProvingGroundManager::Tanker ? "Vehicles/Tanker/Hud" : "Vehicles/CarTruck/Hud";
    if (k.vehicle != ProvingGroundManager::DriveTruck) {
      EXPECT_EQ(g.find(wheel)->getComponent<SteeringDial>()->enabled(), k.wheelOn);
    }
    EXPECT_EQ(g.find("SteerArrows")->activeSelf(), k.arrowsShown);

    // A steer to the left, through the arrow or a tilt.
    if (k.arrowsShown) {
      ASSERT_EQ(g.engine().ui().pressTarget(g.centre("SteerArrows/Left")), g.find("SteerArrows/Left"));
      g.press(5, g.centre("SteerArrows/Left"));
    } else if (k.controls == ids::controls::Tilt) {
      g.engine().input().setAcceleration(Vec3(-0.5f, -1, 0));
    } else {
      continue;
    }
    g.frame();
    g.frame();
    if (k.vehicle == ProvingGroundManager::CarTruck) {
      EXPECT_LT(g.get<CarController>(vehiclePath(k.vehicle))->touchSteering, -0.4f);
    } else {
      const std::string drive =
          k.vehicle == ProvingGroundManager::Tanker ? "Vehicles/Tanker/TruckFront" : vehiclePath(k.vehicle);
      const TruckDrive* d = g.find(drive)->getComponent<TruckDrive>();
      EXPECT_LT(d->steer, -0.4f * d->maxSteer);
    }
  }
}

// The widget pedals of the car-controller truck and of the drive-script truck.
TEST(ProvingGroundTrucks, HoldingTheHudPedalDrivesForward) {
  for (int vehicle : {ProvingGroundManager::CarTruck, ProvingGroundManager::DriveTruck}) {
    SCOPED_TRACE(kVehicles[vehicle]);
    Ground g(vehicle);
    g.frame();
    const GameObject* truck = g.find(vehiclePath(vehicle));
    const Vec3 from = truck->position();
    const std::string pedal = vehiclePath(vehicle) + "/Hud/Accelerator";
    ASSERT_EQ(g.engine().ui().pressTarget(g.centre(pedal)), g.find(pedal)) << "the pedal cannot be pressed";
    g.press(0, g.centre(pedal));
    g.run(6);
    g.lift(0, g.centre(pedal));
    g.frame();
    EXPECT_GT(glm::dot(truck->position() - from, truck->forward()), 5);
  }
}

// ---- the drive-script trucks --------------------------------------------------------------------

// The two trucks on the game's own drive script, driven through what their
// HUDs write: `accelerator`, `applyBreak` and the arrow hook. The tanker's
// script gives the trailer wheels a quarter of the power whenever the speed
// wheel turns backwards and keeps that torque until it next does: backed up
// and driven off, the trailer pushes for good; stopped in reverse with the
// brake, it holds back for good. Its figures hold with either.
enum class Reverse { None, ThenForward, BrakedToAStop };

struct DriveRig {
  const char* name;
  int vehicle;
  const char* drive;    // the object with the drive script and the body
  const char* trailer;  // the trailer's body, or null
  const char* nose;     // the box at the front of the cab
  Reverse reverse;      // what it does before it drives off
};
constexpr const char* kTankerFront = "Vehicles/Tanker/TruckFront";
constexpr const char* kTankerTrailer = "Vehicles/Tanker/Trailer";
constexpr const char* kTankerNose = "Vehicles/Tanker/TruckFront/FrontBody";
const DriveRig kDriveRigs[] = {
    {"DriveTruck", ProvingGroundManager::DriveTruck, "Vehicles/DriveTruck", nullptr, "Vehicles/DriveTruck/Hull",
     Reverse::None},
    {"Tanker", ProvingGroundManager::Tanker, kTankerFront, kTankerTrailer, kTankerNose, Reverse::None},
    {"Tanker backed up", ProvingGroundManager::Tanker, kTankerFront, kTankerTrailer, kTankerNose, Reverse::ThenForward},
    {"Tanker stopped in reverse", ProvingGroundManager::Tanker, kTankerFront, kTankerTrailer, kTankerNose,
     Reverse::BrakedToAStop},
};

struct DrivenTruck {
  const DriveRig& rig;
  Ground g;
  TruckDrive* drive;
  Rigidbody* body;
  Rigidbody* trailer;
  const BoxCollider* nose;

  // Put down at a ground point facing +z, the saved "Truck" (if any) written
  // before the scripts start; then the first frame.
  explicit DrivenTruck(const DriveRig& r, Vec3 at = Vec3(0), std::optional<int> savedTruck = {})
      : rig(r), g(r.vehicle) {
    if (savedTruck) g.engine().prefs().setInt(keys::Truck, *savedTruck);
    drive = g.get<TruckDrive>(rig.drive);
    body = g.get<Rigidbody>(rig.drive);
    trailer = rig.trailer ? g.get<Rigidbody>(rig.trailer) : nullptr;
    nose = g.get<BoxCollider>(rig.nose);
    const WheelCollider* w = drive->GetCollider(0);
    const float rideHeight = w->radius + w->suspensionDistance * (1 - w->suspensionSpring.targetPosition);
    g.find(vehiclePath(rig.vehicle))->setPosition(at + Vec3(0, rideHeight, 0));
    g.frame();
  }
  GameObject& truck() const { return body->gameObject(); }
  float kmh() const { return glm::dot(body->velocity(), truck().forward()) * kKmh; }
  // The most that any of its bodies moves, m/s.
  float fastestBody() const {
    const float v = glm::length(body->velocity());
    return trailer ? std::max(v, glm::length(trailer->velocity())) : v;
  }
  float mostTilt() const {
    const float t = tiltDegrees(truck());
    return trailer ? std::max(t, tiltDegrees(trailer->gameObject())) : t;
  }
  void pedal(float value) const { drive->accelerator = value; }
  // Half a second to settle and the rig's reverse, then full accelerator.
  void driveOff() {
    g.run(0.5);
    if (rig.reverse != Reverse::None) {
      pedal(-1);
      g.run(1);
    }
    if (rig.reverse == Reverse::BrakedToAStop) {
      drive->applyBreak();
      g.runUntil([&] { return kmh() > -0.05f; }, 10);
      g.run(0.5);
      drive->releaseBreak();
    }
    pedal(1);
  }
  // Held at about `kmh` with the pedal, as a player taps it.
  void holdAt(float kmh) const { pedal(this->kmh() < kmh ? 1.0f : 0.0f); }
  void steer(float value) const { g.get<ProvingGroundManager>("ProvingGround")->hookSteerArrow(value); }
};

struct DriveFigures {
  double timeTo20 = -1;      // s, full accelerator from rest or from the rig's reverse
  float topSpeed = 0;        // km/h, the most in 60 s of it
  float brakeDistance = -1;  // m, the brake from 30 km/h to a stop
  float restSpeed = 1;       // m/s, the most of any body from 2 s to 4 s after the start with no input
  float lockTilt = 90;       // degrees from upright, the most of any body at full steer from 20 km/h
  float lockTurn = 0;        // degrees of heading turned in 8 s of that
  float wallKmh = 0;         // km/h half a metre before the building
  float wallStep = 0;        // m it moves in a physics step at that speed
  float wallOvershoot = 1;   // m the nose went past the building's face, the most
  float wallRestsAt = 1;     // m past the face 3 s after the hit
  float wallSpeed = 1;       // m/s, 3 s after hitting it
};

void accelerate(const DriveRig& rig, DriveFigures& f) {
  DrivenTruck t(rig);
  t.driveOff();
  f.timeTo20 = t.g.runUntil([&] { return t.kmh() >= 20; }, 30);
  for (double s = 0; s < 60; s += t.g.frameTime()) {
    t.g.frame();
    f.topSpeed = std::max(f.topSpeed, t.kmh());
  }
}

// The accelerator let go and the brake pressed the next frame, as a finger
// moves from one pedal to the other.
void brake(const DriveRig& rig, DriveFigures& f) {
  DrivenTruck t(rig);
  t.driveOff();
  if (t.g.runUntil([&] { return t.kmh() >= 30; }, 40) < 0) return;
  const Vec3 from = t.truck().position();
  t.pedal(0);
  t.g.frame();
  t.drive->applyBreak();
  if (t.g.runUntil([&] { return t.kmh() < 0.2f; }, 30) < 0) return;
  f.brakeDistance = glm::length(Vec2(t.truck().position().x - from.x, t.truck().position().z - from.z));
}

void rest(const DriveRig& rig, DriveFigures& f) {
  DrivenTruck t(rig);
  t.g.run(2);
  f.restSpeed = 0;
  for (double s = 0; s < 2; s += t.g.frameTime()) {
    t.g.frame();
    f.restSpeed = std::max(f.restSpeed, t.fastestBody());
  }
}

void fullSteer(const DriveRig& rig, DriveFigures& f) {
  DrivenTruck t(rig);
  t.driveOff();
  if (t.g.runUntil([&] { return t.kmh() >= 20; }, 30) < 0) return;
  t.steer(1);
  f.lockTilt = 0;
  float turned = 0, last = headingDegrees(t.truck());
  for (double s = 0; s < 8; s += t.g.frameTime()) {
    t.holdAt(20);
    t.g.frame();
    f.lockTilt = std::max(f.lockTilt, t.mostTilt());
    const float now = headingDegrees(t.truck());
    float d = now - last;
    d -= 360 * std::round(d / 360);
    turned += d;
    last = now;
  }
  f.lockTurn = std::abs(turned);
}

// Full accelerator down the building lane and on into the building.
void building(const DriveRig& rig, DriveFigures& f) {
  DrivenTruck t(rig, Vec3(-40, 0, 0));
  const GameObject* block = t.g.find("World/Buildings/Block1");
  const float face = block->position().z - block->getComponent<BoxCollider>()->size().z / 2;
  t.driveOff();
  if (t.g.runUntil([&] { return hullFront(*t.nose) > face - 0.5f; }, 60) < 0) return;
  f.wallKmh = t.kmh();
  f.wallStep = f.wallKmh / kKmh * static_cast<float>(t.g.engine().fixedDeltaTime());
  f.wallOvershoot = -1e9f;
  for (double s = 0; s < 3; s += t.g.frameTime()) {
    t.g.frame();
    f.wallOvershoot = std::max(f.wallOvershoot, hullFront(*t.nose) - face);
  }
  f.wallSpeed = t.fastestBody();
  f.wallRestsAt = hullFront(*t.nose) - face;
}

// Backed up, then the forward pedal from the backward roll into a forward
// one, then let go and braked to a stop: with the brake released the tanker stays where it is (the
// trailer's backward push does not outlive the backward roll).
TEST(DriveScriptTrucks, TheTankerRestsAfterBackingUp) {
  const DriveRig& rig = kDriveRigs[2];
  DrivenTruck t(rig);
  t.g.run(0.5);
  t.pedal(-1);
  t.g.run(1.5);
  t.pedal(1);
  ASSERT_GT(t.g.runUntil([&] { return t.kmh() > 0.5f; }, 5), 0);
  t.pedal(0);
  t.drive->applyBreak();
  t.g.run(3);
  t.drive->releaseBreak();
  t.g.run(1);
  float fastest = 0;
  for (double s = 0; s < 3; s += t.g.frameTime()) {
    t.g.frame();
    fastest = std::max(fastest, t.fastestBody());
  }
  EXPECT_LT(fastest, 0.001f) << "drives on its own";
}

TEST(DriveScriptTrucks, DriveOnTheScriptsOwnEnginePower) {
  for (const DriveRig& rig : kDriveRigs) {
    SCOPED_TRACE(rig.name);
    DriveFigures f;
    accelerate(rig, f);
    brake(rig, f);
    fullSteer(rig, f);
    building(rig, f);
    EXPECT_GT(f.timeTo20, 0);
    EXPECT_LE(f.timeTo20, 10);
    EXPECT_GE(f.topSpeed, 30) << "hardly moves";
    EXPECT_LE(f.topSpeed, 70);
    EXPECT_GT(f.brakeDistance, 0);
    EXPECT_LE(f.brakeDistance, 25);
    if (rig.reverse == Reverse::None) {
      rest(rig, f);
      EXPECT_LT(f.restSpeed, 0.001f);
    }
    EXPECT_LT(f.lockTilt, 15) << "rolls over at full steer";
    EXPECT_GT(f.lockTurn, 90) << "does not turn at full steer";
    // Contacts are found once a physics step: the nose may dip into the wall
    // by up to one step's travel before it is pushed back out.
    EXPECT_GT(f.wallKmh, 30) << "crept into the building";
    EXPECT_LT(f.wallOvershoot, f.wallStep + 0.05f) << "went into the building";
    EXPECT_LT(f.wallRestsAt, 0.05f) << "stays in the building";
    EXPECT_LT(f.wallSpeed, 0.5f) << "did not stop at the building";
  }
}

// The drive-script truck's engine power follows the saved "Truck"; the
// tanker's script does not read it.
TEST(DriveScriptTrucks, TheSavedTruckRaisesOnlyTheDriveTrucksPower) {
  const DriveRig &truck = kDriveRigs[0], &tanker = kDriveRigs[1];
  struct Case {
    const DriveRig& rig;
    std::optional<int> saved;
    float power;
  } cases[] = {{truck, {}, 30}, {truck, 1, 45}, {truck, 4, 40}, {tanker, {}, 30}, {tanker, 1, 30}};
  std::map<std::string, double> unsaved;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rig.name << " Truck " << c.saved.value_or(0));
    DrivenTruck t(c.rig, Vec3(0), c.saved);
    EXPECT_EQ(t.drive->enginePower, c.power);
    t.driveOff();
    const double to20 = t.g.runUntil([&] { return t.kmh() >= 20; }, 30);
    ASSERT_GT(to20, 0);
    if (!c.saved)
      unsaved[c.rig.name] = to20;
    else if (c.power > 30)
      EXPECT_LT(to20, 0.9 * unsaved[c.rig.name]) << "no faster than with no saved truck";
    else
      EXPECT_EQ(to20, unsaved[c.rig.name]);
  }
}

// ---- the command line -------------------------------------------------------------------------

// The example timeline on the proving ground twice: the same log and the
// same state file, byte for byte.
TEST(ProvingGroundRun, TheSameTimelineGivesTheSameLogAndStateTwice) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("dc_proving_ground_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path timeline = fs::path(DUSTCART_ASSETS_DIR).parent_path() / "examples" / "proving-ground.json";
  ASSERT_TRUE(fs::exists(timeline)) << timeline;
  std::string logs[2], states[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path state = dir / ("state" + std::to_string(i) + ".json");
    const fs::path log = dir / ("log" + std::to_string(i) + ".txt");
    const std::string cmd = std::string(DUSTCART_BINARY) +
                            " run --scene ProvingGround --seconds 25 --set GameConstants.controls=Arrow --input " +
                            timeline.string() + " --prefs " + (dir / "prefs.json").string() + " --state " +
                            state.string() + " > " + log.string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream l(log), s(state);
    std::stringstream lb, sb;
    lb << l.rdbuf();
    sb << s.rdbuf();
    logs[i] = lb.str();
    states[i] = sb.str();
    fs::remove(dir / "prefs.json");
  }
  fs::remove_all(dir);
  EXPECT_NE(logs[0].find("Proving ground: vehicle 0 DrumTruck"), std::string::npos) << logs[0];
  EXPECT_FALSE(states[0].empty());
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_EQ(states[0], states[1]);
}

}  // namespace
}  // namespace dc::test
