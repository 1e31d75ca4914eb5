// The keyboard on the touch controls, on the proving ground with the real
// scene and prefabs: a held drive key presses the shown control of the
// vehicle out (its handlers see the pointer down, then up on release), a
// key for a hidden control presses nothing, and a real finger on the HUD
// stays where it is.
#include "app/hud_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "controls/camera_switcher.h"
#include "controls/hud_camera_script.h"
#include "controls/proving_ground_manager.h"
#include "controls/steering_dial.h"
#include "controls/steering_wheel.h"
#include "controls/truck_drive.h"
#include "controls/vehicle_touch_input.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/virtual_joystick.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

using cli::DriveKey;
using cli::HudKeys;
using PG = ProvingGroundManager;
// Checks the key-to-touch path end to end: a test builds a Ground, marks keys held, steps frames,
// then reads what the controls' own components hold. Marking a key changes nothing by itself;
// frames() hands the held keys to the engine's input and steps it, so checks come after a step.
// Keys and real fingers share that input, which is why touch counts are compared too. The chosen
// vehicle and control set live in the global GameConstants, so a Ground must be gone before the
// next one is built.
constexpr float kDt = 1.0f / 60;

// The proving ground with one vehicle out in one control set, stepped with
// the keys applied before each step as the window does.
class Ground {
 public:
  // The constants are set before the scene loads, so whatever starts up with it already finds this
  // vehicle and control set. The two frames run with no key held and let the scene settle before a
  // test reads its baseline.
  Ground(int vehicle, std::string_view controls) {
    GameConstants::resetToInitialValues();
    Log::clear();
    GameConstants::vehicle = vehicle;
    GameConstants::controls = controls;
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine_ = std::make_unique<Engine>(c);
    if (auto err = engine_->loadSceneNow(ids::scene::ProvingGround)) ADD_FAILURE() << err->what();
    frames(2);
  }
  // The engine goes first, so nothing it runs while shutting down can touch the constants after
  // they are reset for the next test.
  ~Ground() {
    engine_.reset();
    GameConstants::resetToInitialValues();
  }

  Engine& engine() { return *engine_; }
  GameObject* find(const std::string& path) const { return engine_->activeScene()->findPath(path); }
  template <class T>
  T* get(const std::string& path) const {
    // Null when either the object or the component is absent. The readings below dereference the
    // result at once, so their paths must exist in the scene.
    GameObject* g = find(path);
    return g ? g->getComponent<T>() : nullptr;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Applied before the step, so a press or release made by the keys is in the input that this
      // same step works on.
      keys.apply(*engine_, engine_->input(), kDt);
      engine_->step(kDt);
    }
  }

  HudKeys keys;

 private:
  std::unique_ptr<Engine> engine_;
};

std::string vehicle(int code) {
  // Indexed by the ProvingGroundManager vehicle code, so the order must match those codes:
  // vehicle(3) gives "Vehicles/Tanker". There is no range check; codes run from 0 to 5.
  constexpr const char* kNames[] = {"DrumTruck", "BucketTruck", "Helicopter", "Tanker", "CarTruck", "DriveTruck"};
  return std::string("Vehicles/") + kNames[code];
}

// Compares direction where the size of a turn does not matter: -0.35 gives -1, and exactly 0 stays
// 0, so "released" differs from both sides.
float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// What the control's handlers set, read back.
using Reading = std::function<float(const Ground&)>;
Reading touchInput(int code, float VehicleTouchInput::*field) {
  // Code and field are captured by value, since the reading outlives this call, and the component
  // is looked up at each reading because every case has a new Ground.
  return [code, field](const Ground& g) { return g.get<VehicleTouchInput>(vehicle(code))->*field; };
}

TEST(HudKeys, AHeldKeyPressesTheShownControlUntilReleased) {
  const Reading wheelHeld = [](const Ground& g) {
    return g.get<SteeringWheel>(vehicle(PG::DrumTruck) + "/Hud/Canvas/Steering")->wheelBeingHeld ? 1.0f : 0.0f;
  };
  const Reading stick = [](const Ground& g) {
    return g.get<VirtualJoystick>(vehicle(PG::Helicopter) + "/Hud/LeftStick")->value().y;
  };
  const Reading tankerRace = [](const Ground& g) {
    return g.get<TruckDrive>(vehicle(PG::Tanker) + "/TruckFront")->raceOn ? 1.0f : 0.0f;
  };
  const Reading tankerSteer = [](const Ground& g) {
    return sign(g.get<TruckDrive>(vehicle(PG::Tanker) + "/TruckFront")->steer);
  };
  const Reading carThrottle = [](const Ground& g) {
    return g.get<CarController>(vehicle(PG::CarTruck))->touchThrottle;
  };
  // The dial records the opposite of what is wanted, so the flag is turned round to read 1 while
  // held.
  const Reading carDialHeld = [](const Ground& g) {
    return g.get<SteeringDial>(vehicle(PG::CarTruck) + "/Hud")->isMouseUp ? 0.0f : 1.0f;
  };
  const Reading gear = [](const Ground& g) { return g.get<HudCameraScript>(vehicle(PG::Tanker) + "/Hud")->direction; };
  const Reading camera = [](const Ground& g) {
    return static_cast<float>(g.get<CameraSwitcher>(vehicle(PG::DrumTruck) + "/Hud/HudRig/CameraButton")->currentIndex);
  };
  struct Case {
    int code;
    std::string_view controls;
    DriveKey key;
    std::string control;  // what the key's finger holds
    Reading reading;
    float held, released;  // before the key it reads as released, but for a click
    // Members are initialised in order, so this default can use the value just given to released.
    // A row ending "1, 0" expects 0, 1, 0 before, during and after the key. The Camera and Gear
    // rows end "0, 1, 0": they read 0 before and while held, then 1, since a click acts on
    // release.
    float before = released;
  } cases[] = {
      {PG::DrumTruck, ids::controls::Arrow, DriveKey::Gas, vehicle(0) + "/Hud/Canvas/Accelerator",
       touchInput(PG::DrumTruck, &VehicleTouchInput::accelration), 1, 0},
      {PG::DrumTruck, ids::controls::Arrow, DriveKey::Left, vehicle(0) + "/Hud/Canvas/LeftArrow",
       touchInput(PG::DrumTruck, &VehicleTouchInput::steer), -1, 0},
      {PG::DrumTruck, ids::controls::Arrow, DriveKey::Handbrake, vehicle(0) + "/Hud/Canvas/Handbrake",
       touchInput(PG::DrumTruck, &VehicleTouchInput::handbrakeInput), 1, 0},
      {PG::DrumTruck, ids::controls::Steering, DriveKey::Right, vehicle(0) + "/Hud/Canvas/Steering", wheelHeld, 1, 0},
      {PG::DrumTruck, ids::controls::Arrow, DriveKey::Camera, vehicle(0) + "/Hud/HudRig/CameraButton", camera, 0, 1, 0},
      {PG::BucketTruck, ids::controls::Arrow, DriveKey::Brake, vehicle(1) + "/Hud/Canvas/Brake",
       touchInput(PG::BucketTruck, &VehicleTouchInput::accelration), -1, 0},
      {PG::BucketTruck, ids::controls::Tilt, DriveKey::Brake, vehicle(1) + "/Hud/Canvas/TiltBrake",
       touchInput(PG::BucketTruck, &VehicleTouchInput::accelration), -1, 0},
      {PG::BucketTruck, ids::controls::Arrow, DriveKey::Right, vehicle(1) + "/Hud/Canvas/RightArrow",
       touchInput(PG::BucketTruck, &VehicleTouchInput::steer), 1, 0},
      {PG::Helicopter, ids::controls::Steering, DriveKey::Gas, vehicle(2) + "/Hud/LeftStick", stick, 1, 0},
      {PG::Tanker, ids::controls::Steering, DriveKey::Gas, vehicle(3) + "/Hud/RacePedal", tankerRace, 1, 0},
      {PG::Tanker, ids::controls::Steering, DriveKey::Gear, vehicle(3) + "/Hud/GearLever", gear, 0, 1, 0},
      {PG::Tanker, ids::controls::Arrow, DriveKey::Left, "SteerArrows/Left", tankerSteer, -1, 0},
      {PG::CarTruck, ids::controls::Steering, DriveKey::Gas, vehicle(4) + "/Hud/Accelerator", carThrottle, 1, 0},
      {PG::CarTruck, ids::controls::Steering, DriveKey::Left, vehicle(4) + "/Hud", carDialHeld, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control + " " + std::string(c.controls));
    Ground g(c.code, c.controls);
    // Without this baseline, a control already in its held state would pass the check below with
    // no help from the key.
    EXPECT_FLOAT_EQ(c.reading(g), c.before) << "before the key";
    g.keys.setHeld(c.key, true);
    g.frames(3);
    EXPECT_EQ(g.keys.pressing(c.key), g.find(c.control));
    EXPECT_FLOAT_EQ(c.reading(g), c.held);
    g.keys.setHeld(c.key, false);
    g.frames(2);
    EXPECT_EQ(g.keys.pressing(c.key), nullptr);
    EXPECT_FLOAT_EQ(c.reading(g), c.released) << "after the key";
    EXPECT_EQ(g.engine().input().touchCount(), 0) << "the finger is lifted";
  }
}

// The camera key presses one camera control: the picture button where it is
// shown, else the "Cab" button (free mode hides the picture button).
TEST(HudKeys, TheCameraKeyPressesOnlyTheFirstCameraControlShown) {
  for (const bool pictureShown : {true, false}) {
    SCOPED_TRACE(pictureShown ? "picture button shown" : "picture button hidden");
    Ground g(PG::DrumTruck, ids::controls::Arrow);
    const std::string hud = vehicle(PG::DrumTruck) + "/Hud";
    // Hides the button directly instead of entering free mode, so the two passes differ in this
    // one object.
    g.find(hud + "/HudRig/CameraButton")->setActive(pictureShown);
    g.keys.setHeld(DriveKey::Camera, true);
    g.frames(3);
    EXPECT_EQ(g.keys.pressing(DriveKey::Camera),
              g.find(hud + (pictureShown ? "/HudRig/CameraButton" : "/Canvas/CabView")));
    // pressing() names one control; the count shows that no second finger went down on another.
    EXPECT_EQ(g.engine().input().touchCount(), 1) << "one finger";
    g.keys.setHeld(DriveKey::Camera, false);
    g.frames(2);
    EXPECT_EQ(g.engine().input().touchCount(), 0);
  }
}

// Left and Right turn a wheel or a dial round its rim, each its own way.
TEST(HudKeys, LeftAndRightTurnTheWheelAndTheDial) {
  struct Case {
    int code;
    DriveKey key;
    float sign;
  } cases[] = {{PG::DrumTruck, DriveKey::Right, 1},
               {PG::DrumTruck, DriveKey::Left, -1},
               {PG::CarTruck, DriveKey::Right, 1},
               {PG::CarTruck, DriveKey::Left, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.key == DriveKey::Left ? " left" : " right"));
    Ground g(c.code, ids::controls::Steering);
    g.keys.setHeld(c.key, true);
    // 20 frames at 1/60 s are a third of a second, which at one turn a second is 120 degrees. The
    // limit of 60 below leaves half of that as slack.
    g.frames(20);
    // The wheel and the dial keep their turn in different places, but both count right as
    // positive, so one sign check serves both.
    const float turn = c.code == PG::DrumTruck
                           ? g.get<SteeringWheel>(vehicle(c.code) + "/Hud/Canvas/Steering")->GetAngle()
                           : g.get<SteeringDial>(vehicle(c.code) + "/Hud")->total;
    EXPECT_EQ(sign(turn), c.sign) << turn;
    EXPECT_GT(std::abs(turn), 60) << "a third of a second at a turn a second";
  }
}

TEST(HudKeys, AKeyForAHiddenControlPressesNothing) {
  {
    SCOPED_TRACE("the helicopter's stick in tilt mode");
    Ground g(PG::Helicopter, ids::controls::Tilt);
    // Makes sure the stick really is hidden; otherwise a null result below could have some other
    // cause. Each block has its own scope so that its Ground ends before the next begins.
    ASSERT_FALSE(g.find(vehicle(PG::Helicopter) + "/Hud/LeftStick")->activeInHierarchy());
    g.keys.setHeld(DriveKey::Gas, true);
    g.frames(3);
    EXPECT_EQ(g.keys.pressing(DriveKey::Gas), nullptr);
    EXPECT_EQ(g.engine().input().touchCount(), 0);
  }
  {
    SCOPED_TRACE("the arrows hidden for the wheel");
    Ground g(PG::DrumTruck, ids::controls::Steering);
    g.keys.setHeld(DriveKey::Left, true);
    g.frames(3);
    // The key is not dead here: with the arrows hidden it falls to the wheel, so one finger is
    // expected and not none.
    EXPECT_EQ(g.keys.pressing(DriveKey::Left), g.find(vehicle(PG::DrumTruck) + "/Hud/Canvas/Steering"));
    EXPECT_EQ(g.engine().input().touchCount(), 1) << "the hidden left arrow was not pressed";
  }
  {
    SCOPED_TRACE("a HUD hidden while the key is up");
    Ground g(PG::DrumTruck, ids::controls::Arrow);
    // Hides the parent and leaves the pedal's own active flag alone, so the key has to respect the
    // state of the whole hierarchy.
    g.find(vehicle(PG::DrumTruck) + "/Hud/Canvas")->setActive(false);
    g.keys.setHeld(DriveKey::Gas, true);
    g.frames(3);
    EXPECT_EQ(g.keys.pressing(DriveKey::Gas), nullptr);
    EXPECT_EQ(g.get<VehicleTouchInput>(vehicle(PG::DrumTruck))->accelration, 0);
  }
}

// The keys' fingers have ids of their own: a finger holding the pedal keeps
// it through a key's press and release of another control.
TEST(HudKeys, ARealTouchStaysPressedBesideTheKeys) {
  Ground g(PG::DrumTruck, ids::controls::Arrow);
  const std::string hud = vehicle(PG::DrumTruck) + "/Hud/Canvas/";
  GameObject* pedal = g.find(hud + "Accelerator");
  const Vec2 at = pedal->getComponent<RectTransform>()->rect().center();
  // Finger 0 begins on the pedal and no end is ever queued, so it should stay down for the rest of
  // the test. The single frame that follows lets it land before any key is pressed.
  g.engine().input().queueTouch(0, TouchPhase::Began, at);
  g.frames(1);
  g.keys.setHeld(DriveKey::Right, true);
  g.frames(3);
  EXPECT_EQ(g.get<VehicleTouchInput>(vehicle(PG::DrumTruck))->steer, 1);
  g.keys.setHeld(DriveKey::Right, false);
  g.frames(3);
  EXPECT_EQ(g.get<VehicleTouchInput>(vehicle(PG::DrumTruck))->steer, 0);
  // Pressing and releasing Right must leave finger 0 on the pedal. The throttle shows that the
  // vehicle still feels it, and the count of one that the key's own finger is gone.
  EXPECT_EQ(g.engine().ui().pressed(0), pedal);
  EXPECT_EQ(g.get<VehicleTouchInput>(vehicle(PG::DrumTruck))->accelration, 1);
  EXPECT_EQ(g.engine().input().touchCount(), 1);
}

}  // namespace
}  // namespace dc::test
