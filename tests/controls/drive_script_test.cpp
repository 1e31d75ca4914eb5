// The trucks' drive scripts, the pedal handlers and the crash watch, on
// scenes built in code.
#include "controls/drive_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/accelrate.h"
#include "controls/apply_break.h"
#include "controls/code_scene.h"
#include "controls/drive_script_oil_t_anker.h"
#include "controls/truck_damage.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/log.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/vehicles/car_controller.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

// One physics step a frame: the step is exact in float and double.
constexpr double kFrame = 1.0 / 64;
// Turns seconds into steps; tests that wait for a delay add or subtract a frame so as not to
// depend on the exact boundary.
constexpr int kFramesASecond = 64;

class DriveTest : public CodeScene {
 protected:
  DriveTest() : CodeScene(kFrame) {}
  // The fixed step has to be in the configuration before open() creates the engine from it. Tests
  // that loop over cases call TearDown() and SetUp() by hand to get a fresh engine with these
  // settings.
  void SetUp() override {
    EngineConfig cfg = EngineConfig::codeOnly();
    cfg.fixedDeltaTime = kFrame;
    open(cfg, 5);
  }
};

// A truck floating in empty space: two steered front wheels, two driven rear
// wheels and a middle wheel that only brakes, with brake lights, an engine
// sound and a crash speaker.
struct Truck {
  GameObject* body = nullptr;
  Rigidbody* rb = nullptr;
  AudioSource* engineSound = nullptr;
  AudioSource* speaker = nullptr;
  GameObject* tailLights = nullptr;
  GameObject* visibleFront = nullptr;
  GameObject* visibleRear = nullptr;
  std::vector<WheelCollider*> front, driven;
  WheelCollider* middle = nullptr;
};

class TruckTest : public DriveTest {
 protected:
  // Holds raw pointers into the current scene, so after the engine is replaced buildTruck() must
  // run again before they are used.
  Truck t;

  // Works for any drive script that has the fields set below. Call it before run(), so that the
  // script finds its wheels, lights and camera when it starts.
  template <class Drive>
  Drive* buildTruck(float mass = 8000) {
    t.body = obj("Truck");
    t.rb = t.body->addComponent<Rigidbody>();
    t.rb->setMass(mass);
    // There is no ground in most tests; with gravity the truck would fall out of its place.
    t.rb->setUseGravity(false);
    t.body->addComponent<BoxCollider>()->setSize(Vec3(2, 1, 5));
    t.engineSound = t.body->addComponent<AudioSource>();
    auto* drive = t.body->addComponent<Drive>();

    auto wheel = [&](const char* name, Vec3 at) {
      GameObject* g = obj(name, t.body);
      g->setLocalPosition(at);
      return g;
    };
    GameObject* fl = wheel("FL", {-1, 0, 2});
    GameObject* fr = wheel("FR", {1, 0, 2});
    GameObject* mid = wheel("Mid", {1, 0, 0});
    GameObject* rl = wheel("RL", {-1, 0, -2});
    GameObject* rr = wheel("RR", {1, 0, -2});
    for (GameObject* g : {fl, fr, mid, rl, rr}) g->addComponent<WheelCollider>();
    t.front = {fl->getComponent<WheelCollider>(), fr->getComponent<WheelCollider>()};
    t.driven = {rl->getComponent<WheelCollider>(), rr->getComponent<WheelCollider>()};
    t.middle = mid->getComponent<WheelCollider>();
    drive->frontWheels = {fl, fr};
    drive->powerWheels = {rl, rr};
    // The order matters: index 1, the right front wheel, gives the speed, and index 2 is the
    // middle wheel, which is in neither the steered nor the driven list.
    drive->wheels = {fl, fr, mid, rl, rr};

    t.tailLights = obj("TailLights", t.body);
    t.tailLights->setActive(false);
    drive->tailLights = t.tailLights;
    drive->centerOfMass_ = Vec3(0, -0.5f, 0);
    // Differs from the normal centre by 1 along z, so that a test can tell which of the two is in
    // use.
    drive->centerOfMass_brake = Vec3(0, -0.5f, 1);

    GameObject* cam = obj("Main2dCamera");
    drive->Main2dCamera = cam->addComponent<Camera>();
    t.speaker = cam->addComponent<AudioSource>();
    drive->Crashsound = AudioClipRef{"crash", 0.5f};
    return drive;
  }

  // Returns the first wheel's torque and reports each wheel that differs from it. The list must
  // not be empty.
  float brakeOf(const std::vector<WheelCollider*>& ws) const {
    float b = ws.front()->brakeTorque();
    for (const WheelCollider* w : ws) EXPECT_EQ(w->brakeTorque(), b) << w->gameObject().name();
    return b;
  }
  // A frozen truck on a road, carried along it so that its wheels roll at
  // `rpm` (radius 0.5).
  void onRoad() {
    // The slab's top is at y = -0.6, which is 0.1 below the lowest point of a wheel of radius 0.5
    // centred at y = 0.
    GameObject* road = obj("Road");
    road->addComponent<BoxCollider>()->setSize(Vec3(50, 1, 2000));
    road->setPosition(Vec3(0, -1.1f, 0));
  }
  void rollAt(float rpm, int frames) {
    // Revolutions a second times the circumference: 200 rpm gives about 10.5 m/s, or 0.16 m a
    // frame. A negative rpm moves the truck backwards.
    const float speed = rpm / 60 * 2 * 3.14159265f * 0.5f;
    for (int i = 0; i < frames; ++i) {
      // The truck is moved by hand before each step. The callers make it kinematic first, so that
      // physics does not add motion of its own.
      t.body->setPosition(t.body->position() + t.body->forward() * (speed * static_cast<float>(kFrame)));
      steps(1);
    }
  }
  // Like brakeOf(): one value for the whole list, which must not be empty, with a failure for each
  // wheel that disagrees.
  float motorOf(const std::vector<WheelCollider*>& ws) const {
    float m = ws.front()->motorTorque();
    for (const WheelCollider* w : ws) EXPECT_EQ(w->motorTorque(), m) << w->gameObject().name();
    return m;
  }
};

// ---- set-up -----------------------------------------------------------------------------

TEST_F(TruckTest, EnginePowerFollowsTheSavedTruck) {
  struct Case {
    std::optional<int> truck;  // none: the key is absent
    // 1 and 3 give 45, 2 and 4 give 40; an absent key, 0 and the values outside that range fall
    // back to 30.
    float power;
  } cases[] = {{std::nullopt, 30}, {0, 30}, {1, 45}, {2, 40}, {3, 45}, {4, 40}, {5, 30}, {-1, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.truck ? std::to_string(*c.truck) : "absent");
    TearDown();
    SetUp();
    // Saved before the truck is built and run, because the script takes its power from the key
    // when it starts.
    if (c.truck) engine->prefs().setInt(keys::Truck, *c.truck);
    auto* drive = buildTruck<DriveScript>();
    run();
    EXPECT_EQ(drive->enginePower, c.power);
  }
}

TEST_F(TruckTest, TankerKeepsItsEnginePowerAndBothFindTheHudCamera) {
  // With this saved value DriveScript would take 45; the tanker ignores it and keeps the 35 set
  // below.
  engine->prefs().setInt(keys::Truck, 1);
  obj("Hud Camera");
  auto* tanker = buildTruck<DriveScript_OilTAnker>();
  tanker->enginePower = 35;
  run();
  EXPECT_EQ(tanker->enginePower, 35);
  ASSERT_TRUE(tanker->hudCameraObj.get());
  EXPECT_EQ(tanker->hudCameraObj->name(), "Hud Camera");
  EXPECT_EQ(tanker->CenterOfMass, tanker->centerOfMass_);
}

// ---- driving and braking ----------------------------------------------------------------

TEST_F(TruckTest, ThrottleNeedsTheEngineAndSteeringTurnsFrontWheels) {
  auto* drive = buildTruck<DriveScript>();
  t.visibleFront = obj("FrontTyre", t.body);
  drive->visibleFrontWheels = {t.visibleFront};
  run();
  drive->accelerator = 1;
  steps(1);
  EXPECT_EQ(motorOf(t.driven), 0) << "engine off";

  drive->engineStart = 1;
  // A negative accelerator reverses: -1 times the engine power of 30 gives a torque of -30.
  drive->accelerator = -1;
  drive->steer = 20;
  steps(1);
  EXPECT_EQ(drive->power, -30);
  EXPECT_EQ(motorOf(t.driven), -30);
  EXPECT_EQ(t.middle->motorTorque(), 0) << "only the driven wheels get motor torque";
  for (const WheelCollider* w : t.front) EXPECT_EQ(w->steerAngle(), 20);
  EXPECT_EQ(t.middle->steerAngle(), 0);
  EXPECT_NEAR(t.visibleFront->localEulerAngles().y, 20, 1e-3);
}

TEST_F(TruckTest, BrakingByMassKeepsTheLastMotorTorqueAndReleasingDrivesAgain) {
  auto* drive = buildTruck<DriveScript>(8000);
  run();
  drive->engineStart = 1;
  drive->accelerator = 1;
  steps(1);
  ASSERT_EQ(motorOf(t.driven), 30);

  drive->applyBreak();
  // The brake is a twentieth of the mass: 8000 / 20 = 400. The steered wheels get half of it, 200.
  EXPECT_EQ(drive->brake, 400);
  EXPECT_TRUE(t.tailLights->activeSelf());
  // Changed while braking to show that the motor torque is not rewritten: it stays 30 instead of
  // becoming -30 until the brake is released.
  drive->accelerator = -1;
  steps(1);
  EXPECT_EQ(brakeOf(t.driven), 400);
  EXPECT_EQ(brakeOf(t.front), 200);
  EXPECT_EQ(t.middle->brakeTorque(), 0) << "a wheel neither steered nor driven does not brake";
  EXPECT_EQ(motorOf(t.driven), 30) << "braking keeps the last motor torque";
  EXPECT_EQ(drive->CenterOfMass, drive->centerOfMass_brake);
  steps(1);
  EXPECT_EQ(t.rb->centerOfMass(), drive->centerOfMass_brake) << "the centre moves one frame later";

  // Braking does not touch the middle wheel, so it gets a torque by hand; otherwise the check that
  // releasing clears it would pass without proving anything.
  t.middle->setBrakeTorque(50);
  drive->releaseBreak();
  EXPECT_FALSE(t.tailLights->activeSelf());
  steps(1);
  EXPECT_EQ(brakeOf(t.driven), 0);
  EXPECT_EQ(brakeOf(t.front), 0);
  EXPECT_EQ(t.middle->brakeTorque(), 0) << "releasing clears every wheel";
  // The accelerator set during braking takes effect only now.
  EXPECT_EQ(motorOf(t.driven), -30);
  EXPECT_EQ(drive->CenterOfMass, drive->centerOfMass_);
}

TEST_F(TruckTest, EnginePitchAndWheelSpinFollowTheSpeedWheel) {
  auto* drive = buildTruck<DriveScript>();
  GameObject* tyre = obj("Tyre", t.body);
  drive->visibleWheels = {tyre};
  onRoad();
  run();
  // Set after run(), before the truck is carried along the road by rollAt().
  t.rb->setIsKinematic(true);
  struct Case {
    // The pitch is rpm / 200 + 1: -100 gives 0.5, 200 gives 2 and standing still gives 1.
    float rpm, pitch;
  } cases[] = {{-100, 0.5f}, {200, 2}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpm);
    rollAt(c.rpm, 2);
    ASSERT_NEAR(t.front[1]->rpm(), c.rpm, 2) << "the rig rolls the wheels at about that";
    EXPECT_EQ(drive->busSpeed, t.front[1]->rpm()) << "the speed wheel is wheels[1]";
    // Computed from the speed actually reached, since the wheels only come within 2 rpm of the
    // wanted one.
    EXPECT_FLOAT_EQ(t.engineSound->pitch, drive->busSpeed / 200 + 1);
    EXPECT_NEAR(t.engineSound->pitch, c.pitch, 0.01);

    // Six degrees a second per rpm about the tyre's own x axis.
    const Quat before = tyre->localRotation();
    rollAt(c.rpm, 1);
    // The inverse of the old rotation times the new one leaves just this frame's turn, in the
    // tyre's own axes.
    const Quat turn = glm::inverse(before) * tyre->localRotation();
    // At 200 rpm this is 1200 degrees a second, or 18.75 degrees in one frame.
    const float degrees = drive->busSpeed * 6 * static_cast<float>(kFrame);
    // Turning the up vector by an angle about x gives (0, cos, sin), so the checks below cover the
    // angle, its direction and the axis.
    const Vec3 up = turn * Vec3(0, 1, 0);
    EXPECT_NEAR(up.y, std::cos(glm::radians(degrees)), 1e-4);
    EXPECT_NEAR(up.z, std::sin(glm::radians(degrees)), 1e-4);
    EXPECT_NEAR(up.x, 0, 1e-5);
  }
}

TEST_F(TruckTest, RollingBackTheTankerPushesItsTrailer) {
  auto* tanker = buildTruck<DriveScript_OilTAnker>();
  GameObject* trailer = obj("TrailerWheel", t.body);
  trailer->setLocalPosition(Vec3(0, 0, -6));
  auto* trailerWheel = trailer->addComponent<WheelCollider>();
  tanker->trailerWheelsCollider = {trailerWheel};
  GameObject* steered = obj("FrontTyre", t.body);
  GameObject* spun = obj("RearTyre", t.body);
  // The order decides the role: the first two entries steer, and those from the third on spin.
  tanker->visibleWheels = {steered, obj("FrontTyre2", t.body), spun};
  onRoad();
  run();
  t.rb->setIsKinematic(true);
  tanker->engineStart = 1;
  tanker->accelerator = -1;
  tanker->steer = 15;
  rollAt(-100, 3);
  // The trailer gets a quarter of the truck's torque, here -7.5.
  EXPECT_EQ(trailerWheel->motorTorque(), -30 * 0.25f);
  EXPECT_NEAR(steered->localEulerAngles().y, 15, 1e-3) << "the first two visible wheels steer";
  EXPECT_NEAR(steered->localEulerAngles().x, 0, 1e-3) << "and do not spin";
  EXPECT_GT(std::abs(spun->localRotation().x), 0.01f) << "the others spin";

  // Cleared by hand, so that a torque left from rolling back cannot be taken for a new push. The
  // accelerator is still -1, which shows that the rolling direction decides and not the pedal.
  trailerWheel->setMotorTorque(0);
  rollAt(100, 3);
  EXPECT_EQ(trailerWheel->motorTorque(), 0) << "rolling forward leaves the trailer alone";
}

TEST_F(TruckTest, TankerBrakesItsTrailerWithTheTruck) {
  auto* tanker = buildTruck<DriveScript_OilTAnker>(2000);
  GameObject* trailer = obj("TrailerWheel", t.body);
  trailer->setLocalPosition(Vec3(0, 0, -6));
  auto* trailerWheel = trailer->addComponent<WheelCollider>();
  tanker->trailerWheelsCollider = {trailerWheel};
  // Without tail lights, applying and releasing the brake must still work.
  tanker->tailLights = {};
  run();
  tanker->applyBreak();
  steps(1);
  // 2000 / 20 = 100 for the trailer and the driven wheels, and half of that for the steered ones.
  EXPECT_EQ(trailerWheel->brakeTorque(), 100);
  EXPECT_EQ(brakeOf(t.driven), 100);
  EXPECT_EQ(brakeOf(t.front), 50);
  tanker->releaseBreak();
  steps(1);
  EXPECT_EQ(trailerWheel->brakeTorque(), 0);
  EXPECT_EQ(trailerWheel->motorTorque(), 0) << "the trailer is pushed only while rolling backwards";
}

TEST_F(TruckTest, TankerLooksDownForTheGroundEachFrame) {
  buildTruck<DriveScript_OilTAnker>();
  GameObject* ground = obj("Road");
  ground->addComponent<BoxCollider>()->setSize(Vec3(100, 1, 100));
  // The slab is 1 thick, so its top is at y = -29.5 here and at -69.5 after the move below.
  ground->setPosition(Vec3(0, -30, 0));
  run(3);
  // The logged line ends with the name of the object hit. Two of the three frames are enough,
  // which leaves room for a first frame without a hit.
  EXPECT_GE(Log::count("RayCast HitRoad"), 2);
  Log::clear();
  ground->setPosition(Vec3(0, -70, 0));  // out of reach
  steps(3);
  EXPECT_EQ(Log::count("RayCast Hit"), 0);
}

TEST_F(TruckTest, PausingFreezesTheBodyAndTheDriveGoesOn) {
  auto* drive = buildTruck<DriveScript>();
  run();
  drive->pauseTruck();
  EXPECT_TRUE(t.rb->isKinematic());
  // Pausing only makes the body kinematic; the script keeps reading its inputs and writing torque
  // to the wheels.
  drive->engineStart = 1;
  drive->accelerator = 1;
  steps(1);
  EXPECT_EQ(motorOf(t.driven), 30);
  drive->resumeTruck();
  EXPECT_FALSE(t.rb->isKinematic());
  drive->levelComplete(nullptr);
  EXPECT_TRUE(t.rb->isKinematic());
  // Sent by name to show that other objects can resume the truck through a message, here after the
  // level's end froze it.
  t.body->sendMessage("resumeTruck");
  EXPECT_FALSE(t.rb->isKinematic());
}

TEST_F(TruckTest, WheelLookupsStayInsideTheLists) {
  auto* drive = buildTruck<DriveScript>();
  run();
  EXPECT_EQ(drive->GetCollider(1), t.front[1]);
  EXPECT_EQ(drive->getWheel(2), &t.middle->gameObject());
  // The truck has five wheels, so 5 is the first index past the end. An index outside the list
  // gives null and is not an error.
  EXPECT_EQ(drive->GetCollider(5), nullptr);
  EXPECT_EQ(drive->getWheel(-1), nullptr);
  // buildTruck() sets no visible wheels, so even index 0 is outside the list.
  EXPECT_EQ(drive->getVisibleWheel(0), nullptr);
}

// ---- contacts ---------------------------------------------------------------------------

class ZoneTest : public TruckTest {
 protected:
  // A trigger volume tagged `tag`, away from the truck.
  Collider* zone(const std::string& tag) {
    GameObject* g = obj(tag + "Zone");
    g->setTag(tag);
    // Far enough above the truck that physics reports no overlap; the tests pass the collider to
    // the handlers themselves, or move it first.
    g->setPosition(Vec3(0, 100, 0));
    auto* box = g->addComponent<BoxCollider>();
    box->setIsTrigger(true);
    return box;
  }
  // Makes a collision by hand with only the other object filled in. It creates that object
  // directly in the running scene, so call it after run().
  Collision hitBy(const std::string& tag) {
    GameObject* g = GameObject::create(tag + "Body");
    g->setTag(tag);
    Collision c;
    c.gameObject = g;
    return c;
  }
};

TEST_F(ZoneTest, OverlappingOverheadZonesAddUpAndLeaveNothingBehind) {
  auto* drive = buildTruck<DriveScript>();
  Collider* a = zone("overHead");
  Collider* b = zone("overHead");
  Collider* other = zone("Untagged");
  run();
  drive->onTriggerEnter(*a);
  drive->onTriggerEnter(*b);
  drive->onTriggerEnter(*other);
  // Each overHead zone adds 5 while the truck is inside: 30 becomes 40 with two of them, and the
  // untagged zone adds nothing. Each exit takes its own 5 away.
  EXPECT_EQ(drive->enginePower, 40);
  drive->onTriggerExit(*a);
  EXPECT_EQ(drive->enginePower, 35);
  drive->onTriggerExit(*b);
  EXPECT_EQ(drive->enginePower, 30);
}

TEST_F(ZoneTest, DrivingThroughAnOverheadZoneInTheWorld) {
  auto* drive = buildTruck<DriveScript>();
  Collider* gate = zone("overHead");
  gate->gameObject().setPosition(Vec3(0, 0, 10));
  // The gate spans z from 8 to 12. The truck's box reaches 2.5 either way, so it touches from
  // about z = 5.5 to 14.5: at 10 it is inside and at 25 well clear.
  static_cast<BoxCollider*>(gate)->setSize(Vec3(10, 10, 4));
  run();
  t.rb->setIsKinematic(true);
  auto driveTo = [&](float z) {
    // Small moves with a step after each let physics see the truck enter and leave; a single jump
    // could skip the gate.
    while (t.body->position().z < z) {
      t.body->setPosition(t.body->position() + Vec3(0, 0, 0.25f));
      steps(1);
    }
  };
  driveTo(10);
  EXPECT_EQ(drive->enginePower, 35);
  driveTo(25);
  EXPECT_EQ(drive->enginePower, 30);
}

TEST_F(ZoneTest, HardHitsShakeAndSoundAndUnderpassesAreLogged) {
  auto* drive = buildTruck<DriveScript_OilTAnker>();
  Collider* underpass = zone("UnderPass");
  run();
  struct Case {
    const char* tag;
    bool crash;
  } cases[] = {{"Hardle", true}, {"buildings", true}, {"UnderPass", false}, {"TrafficCar", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // The counts below are for one hit each, so lines from the case before must go.
    Log::clear();
    drive->onCollisionEnter(hitBy(c.tag));
    EXPECT_EQ(Log::count("app: vibrate"), c.crash ? 1 : 0);
    // The log names the clip and the object that played it: the sound comes from the camera's
    // source, not from the truck's engine source.
    EXPECT_EQ(Log::count("audio: oneshot crash Main2dCamera"), c.crash ? 1 : 0);
    EXPECT_EQ(Log::count("Underpass detected"), std::string(c.tag) == "UnderPass" ? 1 : 0);
  }
  drive->onTriggerExit(*underpass);
  EXPECT_TRUE(Log::contains("UnderPass OnTriggerExit"));
  // Leaving an underpass is logged but takes no power away, unlike leaving an overHead zone.
  EXPECT_EQ(drive->enginePower, 30);
}

// ---- pedals -----------------------------------------------------------------------------

TEST_F(DriveTest, PedalsWriteTheCarControllersThrottle) {
  GameObject* car = obj("Car");
  car->addComponent<Rigidbody>()->setUseGravity(false);
  auto* controller = car->addComponent<CarController>();
  GameObject* hud = obj("Hud");
  auto* gas = hud->addComponent<Accelrate>();
  auto* reverse = hud->addComponent<ApplyBreak>();
  // Both pedals write to the same controller, so releasing either one sets the throttle back to 0.
  gas->driveScript = controller;
  reverse->driveScript = controller;
  run();

  gas->clickStart();
  EXPECT_EQ(controller->touchThrottle, 1);
  gas->clickEnd();
  EXPECT_EQ(controller->touchThrottle, 0);
  // This pedal drives backwards: it writes a throttle of -1 and no brake value.
  reverse->clickStart();
  EXPECT_EQ(controller->touchThrottle, -1);
  reverse->clickEnd();
  EXPECT_EQ(controller->touchThrottle, 0);
  // Both pedals log the same texts, hence 2 for one press of each. The end message starts with a
  // space.
  EXPECT_EQ(Log::count("Accelrate Touch Begin"), 2);
  EXPECT_EQ(Log::count(" Accelrate Touch End"), 2);
}

// ---- crash watch ------------------------------------------------------------------------

class CrashTest : public ZoneTest {
 protected:
  TruckDamage* damage = nullptr;
  // Adds the watched player to each newly opened scene, so `damage` is valid again after every
  // SetUp().
  void SetUp() override {
    ZoneTest::SetUp();
    GameObject* player = obj("Player");
    damage = player->addComponent<TruckDamage>();
  }
};

TEST_F(CrashTest, WaterAndTrafficEndACareerLevelOneSecondLater) {
  struct Case {
    const char* what;
    const char* mode;
    // Water counts only as a volume, while traffic counts both as a volume and as a collision. The
    // mode is compared with its case, so "career" does not crash.
    bool trigger;  // a trigger volume, else a collision
    const char* tag;
    bool crash;
  } cases[] = {
      {"traffic hit", "Career", false, "TrafficCar", true},   {"into water", "Career", true, "Water", true},
      {"traffic volume", "Career", true, "TrafficCar", true}, {"free-mode hit", "Free", false, "TrafficCar", false},
      {"free-mode water", "Free", true, "Water", false},      {"water hit", "Career", false, "Water", false},
      {"wall hit", "Career", false, "Hardle", false},         {"other mode", "career", false, "TrafficCar", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Must come after SetUp(), since opening the scene puts the game constants back to their
    // initial values.
    GameConstants::gameMode = c.mode;
    Collider* volume = zone(c.tag);
    run();
    if (c.trigger)
      damage->onTriggerEnter(*volume);
    else
      damage->onCollisionEnter(hitBy(c.tag));
    // 63 frames stay just under the one-second delay; the two after them go just past it.
    steps(kFramesASecond - 1);
    EXPECT_FALSE(GameConstants::crashed) << "not before a second";
    steps(2);
    EXPECT_EQ(GameConstants::crashed, c.crash);
    // Only a collision writes this line; a crash through a trigger volume happens without it.
    EXPECT_EQ(Log::count("LEVEL FAIL TRAFFIC HIT"), c.crash && !c.trigger ? 1 : 0);
  }
}

TEST_F(CrashTest, TrafficHitsCountOnceButWaterEveryTime) {
  // No game mode is set in this test, so it relies on the initial one letting crashes through.
  Collider* water = zone("Water");
  run();
  damage->onCollisionEnter(hitBy("TrafficCar"));
  steps(kFramesASecond + 1);
  ASSERT_TRUE(GameConstants::crashed);
  // This flag makes the script ignore later traffic hits, even after the level has cleared
  // `crashed`.
  EXPECT_TRUE(damage->once);

  GameConstants::crashed = false;  // the level script consumed it
  damage->onCollisionEnter(hitBy("TrafficCar"));
  steps(kFramesASecond + 1);
  EXPECT_FALSE(GameConstants::crashed);
  EXPECT_EQ(Log::count("LEVEL FAIL TRAFFIC HIT"), 1);

  for (int i = 0; i < 2; ++i) {
    damage->onTriggerEnter(*water);
    steps(kFramesASecond + 1);
    EXPECT_TRUE(GameConstants::crashed) << "water, time " << i + 1;
    // Cleared after each round, so the second pass proves a new crash and not the old flag.
    GameConstants::crashed = false;
  }
}

TEST_F(CrashTest, ATrafficCarRunningIntoThePlayerInTheWorld) {
  GameConstants::gameMode = "Career";
  damage->gameObject().addComponent<BoxCollider>()->setSize(Vec3(2, 2, 4));
  GameObject* car = obj("Car");
  car->setTag("TrafficCar");
  // Both boxes are 4 long, which leaves a gap of 10 - 2 - 2 = 6. At 20 a second the car closes it
  // in 0.3 seconds, about 20 frames, within the 32 stepped below.
  car->setPosition(Vec3(0, 0, 10));
  auto* body = car->addComponent<Rigidbody>();
  body->setUseGravity(false);
  car->addComponent<BoxCollider>()->setSize(Vec3(2, 2, 4));
  run();
  body->setVelocity(Vec3(0, 0, -20));
  steps(kFramesASecond / 2);
  ASSERT_TRUE(Log::contains("LEVEL FAIL TRAFFIC HIT"));
  // The hit came some frames before this point, so one more full second is enough for the delay to
  // run out.
  steps(kFramesASecond);
  EXPECT_TRUE(GameConstants::crashed);
}

TEST_F(CrashTest, TheCrashWaitsOnGameTime) {
  run();
  damage->onCollisionEnter(hitBy("TrafficCar"));
  // With a time scale of 0 the frames go on but game time does not, so twice the delay in frames
  // must bring no crash. Once time runs again, the delay is still to be served.
  engine->setTimeScale(0);
  steps(2 * kFramesASecond);
  EXPECT_FALSE(GameConstants::crashed) << "held while the game is paused";
  engine->setTimeScale(1);
  steps(kFramesASecond + 1);
  EXPECT_TRUE(GameConstants::crashed);
}

}  // namespace
}  // namespace dc::test
