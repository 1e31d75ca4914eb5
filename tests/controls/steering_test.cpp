// The steering modes: which controls each mode shows, the input adapter of
// the vehicle controller, the steering wheels, and the HUD work controls.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "controls/change_controls.h"
#include "controls/change_slider.h"
#include "controls/code_scene.h"
#include "controls/drive_script_oil_t_anker.h"
#include "controls/rotation.h"
#include "controls/rotation_tanker.h"
#include "controls/slider_script.h"
#include "controls/steering_wheel.h"
#include "controls/vehicle_input.h"
#include "controls/vehicle_touch_input.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/gui.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

// Scene tests advance by this frame length, and the expected return of the widget wheel is worked
// out from it, so changing it shifts the frame counts written in the tests.
constexpr double kFrame = 1.0 / 60;

class SteerTest : public CodeScene {
 protected:
  // Kept as a member so that a fixture can alter it and call start() again, as the adapter fixture
  // does with its physics step.
  EngineConfig cfg = EngineConfig::codeOnly();

  SteerTest() : CodeScene(kFrame) {}
  void SetUp() override { start(cfg); }
  void start(const EngineConfig& c) { open(c, 5); }
  // Reopens the scene at another screen size. It works on a copy, so the size does not stay in cfg
  // for a later start().
  void restartWithScreen(int width, int height) {
    EngineConfig c = cfg;
    c.screenWidth = width;
    c.screenHeight = height;
    start(c);
  }

  // Queues one touch event and runs one frame to deliver it. Each call therefore also costs a
  // frame of any motion in progress, such as a wheel returning to its centre.
  void touch(int finger, TouchPhase phase, Vec2 at) {
    engine->input().queueTouch(finger, phase, at);
    steps(1);
  }
};

// ---- controls shown per mode ------------------------------------------------------------

TEST_F(SteerTest, ControlsShownFollowTheChosenInput) {
  // What each truck and the helicopter show after the three calls.
  using Shown = std::array<bool, 6>;
  // One input name with the state expected afterwards. The last row differs from the first only in
  // its small initial, which shows that the name is compared with case and that an unmatched name
  // leaves nearly everything as it was.
  struct Case {
    const char* controls;
    Shown truck;  // accelerator, wheel, left arrow, right arrow, brake, tilt brake
    bool joystick;
  } cases[] = {
      {"Steering", {true, true, false, false, true, false}, true},
      {"Arrow", {true, false, true, true, true, false}, false},
      {"Tilt", {true, false, false, false, false, true}, false},
      {"steering", {true, true, true, false, true, true}, false},  // unknown: only the accelerator changes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controls);
    // Every case needs a fresh scene, because the calls under test only make sense against the
    // known start states set below.
    TearDown();
    SetUp();
    auto* cc = obj("Controls")->addComponent<ChangeControls>();
    // Start state: everything on for the first truck except the accelerator
    // and the right arrow; everything off for the second; joystick off.
    std::array<GameObject*, 6> t1, t2;
    // This order must match the columns of Shown, since the arrays are filled and compared by
    // index.
    const char* names[] = {"Accel", "Wheel", "Left", "Right", "Brake", "TiltBrake"};
    for (int i = 0; i < 6; ++i) {
      // Gives the first truck the start state off, on, on, off, on, on. With an unknown name only
      // the first entry turns on, which yields on, on, on, off, on, on as in the last row.
      t1[i] = obj(std::string(names[i]) + "1", nullptr, i != 0 && i != 3);
      t2[i] = obj(std::string(names[i]) + "2", nullptr, false);
    }
    cc->accelrate = t1[0], cc->steering = t1[1], cc->leftArrow = t1[2], cc->rightArrow = t1[3];
    cc->brake = t1[4], cc->brake1 = t1[5];
    cc->accelrate1 = t2[0], cc->steering1 = t2[1], cc->leftArrow1 = t2[2], cc->rightArrow1 = t2[3];
    cc->brake2 = t2[4], cc->brake21 = t2[5];
    GameObject* joystick = obj("HeliJoystick", nullptr, false);
    cc->heliJoystick = joystick;
    run();
    // The choice is a global that the three calls below read, so it has to be set before them.
    GameConstants::controls = c.controls;
    cc->changeTruck1Controls();
    cc->changeTruck2Controls();
    cc->changeHeliControls();
    Shown shown1, shown2;
    for (int i = 0; i < 6; ++i) shown1[i] = t1[i]->activeSelf(), shown2[i] = t2[i]->activeSelf();
    EXPECT_EQ(shown1, c.truck);
    const bool known = std::string(c.controls) != "steering";
    // The second truck starts with everything off, so an unknown name leaves just its accelerator
    // on. Opposite start states for the two trucks show which controls are really set and which
    // merely kept their state.
    Shown expect2 = known ? c.truck : Shown{true, false, false, false, false, false};
    EXPECT_EQ(shown2, expect2);
    EXPECT_EQ(joystick->activeSelf(), c.joystick);
  }
}

// Arrow mode is tried with the joystick on and again with it off. Both states survive, so the mode
// leaves the joystick alone instead of setting it.
TEST_F(SteerTest, ArrowModeLeavesTheHeliJoystickAndTiltHidesIt) {
  auto* cc = obj("Controls")->addComponent<ChangeControls>();
  GameObject* joystick = obj("HeliJoystick");
  cc->heliJoystick = joystick;
  run();
  GameConstants::controls = "Arrow";
  cc->changeHeliControls();
  EXPECT_TRUE(joystick->activeSelf());
  GameConstants::controls = "Tilt";
  cc->changeHeliControls();
  EXPECT_FALSE(joystick->activeSelf());
  GameConstants::controls = "Arrow";
  cc->changeHeliControls();
  EXPECT_FALSE(joystick->activeSelf());
}

// ---- the input adapter ------------------------------------------------------------------

// A vehicle of the vehicle-controller package floating in space; the test
// sets its forward speed, the adapter's pedal and reads what the controller
// was given.
class AdapterTest : public SteerTest {
 protected:
  GameObject* car = nullptr;
  Rigidbody* rb = nullptr;
  VehicleController* controller = nullptr;
  VehicleTouchInput* input = nullptr;
  AudioSource* hiss = nullptr;

  void build() {
    // The step has to be in cfg before start(), which opens the scene with it. This replaces the
    // scene that SetUp() opened with the default step.
    cfg.fixedDeltaTime = kStep;  // one physics step a frame
    start(cfg);
    car = obj("Car");
    rb = car->addComponent<Rigidbody>();
    rb->setMass(1000);
    // Without gravity the car does not pick up a falling speed, so the velocity given by the test
    // is the one the adapter sees.
    rb->setUseGravity(false);
    controller = car->addComponent<VehicleController>();
    input = car->addComponent<VehicleTouchInput>();
    hiss = car->addComponent<AudioSource>();
    hiss->clip = AudioClipRef{"hiss", 1};
    input->pressureBreakSound = hiss;
  }
  // Exact in float and double, so that every frame runs exactly one step.
  static constexpr double kStep = 1.0 / 64;

  // One physics step at forward speed v with the pedal at `pedal`.
  void stepAt(float v, float pedal) {
    // The velocity is written anew before every step, so drive or brake forces from an earlier
    // case cannot carry over into the next one.
    rb->setVelocity(car->forward() * v);
    input->accelration = pedal;
    engine->step(kStep);
  }
};

TEST_F(AdapterTest, OnePedalPairDrivesBrakesAndReverses) {
  struct Case {
    const char* what;
    float speed, pedal;
    float throttle, brake;
  } cases[] = {
      {"forward, accelerating", 5, 1, 1, 0},
      {"forward, reverse pedal brakes", 5, -1, 0, 1},
      {"at rest, reverse pedal drives backwards", 0, -1, -1, 0},
      {"rolling back, still reversing", -3, -1, -1, 0},
      {"rolling back, forward pedal brakes first", -3, 1, 0, 1},
      {"almost stopped, forward pedal drives", -0.05f, 1, 1, 0},
      {"at rest, no pedal", 0, 0, 0, 0},
  };
  build();
  run();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stepAt(c.speed, c.pedal);
    EXPECT_FLOAT_EQ(controller->throttleInput(), c.throttle);
    EXPECT_FLOAT_EQ(controller->brakeInput(), c.brake);
  }
}

// In this mode the sign of the pedal alone decides: forward is throttle even while rolling back at
// 3, and reverse is brake. With the control key held the reverse pedal gives throttle -1 even at
// forward speed 5.
TEST_F(AdapterTest, WithoutContinuousReverseTheControlKeySelectsReverse) {
  build();
  input->continuousForwardAndReverse = false;
  run();
  stepAt(-3, 1);
  EXPECT_EQ(controller->throttleInput(), 1);
  EXPECT_EQ(controller->brakeInput(), 0);
  stepAt(5, -1);
  EXPECT_EQ(controller->throttleInput(), 0);
  EXPECT_EQ(controller->brakeInput(), 1);
  // The key event is only queued here; the step inside the next stepAt() delivers it.
  engine->input().queueKeyDown("left ctrl", true);
  stepAt(5, -1);
  EXPECT_EQ(controller->throttleInput(), -1);
  EXPECT_EQ(controller->brakeInput(), 0);
}

TEST_F(AdapterTest, SteeringComesFromTheChosenInput) {
  build();
  GameObject* canvas = obj("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* wheelObj = obj("Wheel", canvas);
  wheelObj->addComponent<RectTransform>();
  auto* wheel = wheelObj->addComponent<SteeringWheel>();
  wheel->UI_Element = wheelObj->addComponent<Image>();
  input->steering = wheel;
  run();

  GameConstants::controls = "Steering";
  // Marked as held so that the wheel does not start back to its centre before the adapter reads
  // it. The angle of -100 over the wheel's limit of 200 gives the steer of -0.5.
  wheel->wheelBeingHeld = true;
  wheel->wheelAngle = -100;
  stepAt(0, 0);
  EXPECT_FLOAT_EQ(controller->steerInput(), -0.5f);

  GameConstants::controls = "Tilt";
  // Tilt steering takes the sideways x component as it is, 0.3 here, and limits it to the range up
  // to 1, as the reading of 1.7 shows.
  engine->input().setAcceleration(Vec3(0.3f, 0, -1));
  stepAt(0, 0);
  EXPECT_FLOAT_EQ(controller->steerInput(), 0.3f);
  engine->input().setAcceleration(Vec3(1.7f, 0, -1));
  stepAt(0, 0);
  EXPECT_FLOAT_EQ(controller->steerInput(), 1) << "clamped";

  GameConstants::controls = "Arrow";
  // The arrow hook only stores the axis; the controller receives it in the next step, so each hook
  // call is followed by stepAt().
  input->hookSteerAxis(-1);
  stepAt(0, 0);
  EXPECT_FLOAT_EQ(controller->steerInput(), -1);
  input->hookSteerAxis(0);
  stepAt(0, 0);
  EXPECT_FLOAT_EQ(controller->steerInput(), 0);

  input->ApplyHandbrakes(1);
  stepAt(0, 0);
  EXPECT_FLOAT_EQ(controller->handbrakeInput(), 1);
}

// The hiss is decided inside the hook call from the body's speed at that moment, so no frame is
// run here. The threshold lies between 10 and 20.
TEST_F(AdapterTest, ReversePedalHissesOnlyAtSpeed) {
  build();
  run();
  rb->setVelocity(Vec3(0, 0, 10));
  input->hookAccelrateAxis(-1);
  EXPECT_FALSE(hiss->isPlaying());
  EXPECT_EQ(input->accelration, -1);
  rb->setVelocity(Vec3(0, 0, 20));
  // The forward pedal has to be tried before the reverse one: once the hiss plays, this check
  // could no longer tell who started it.
  input->hookAccelrateAxis(1);
  EXPECT_FALSE(hiss->isPlaying()) << "only the reverse pedal";
  input->hookAccelrateAxis(-1);
  EXPECT_TRUE(hiss->isPlaying());
}

// ---- the widget steering wheel ----------------------------------------------------------

// A 300-pixel wheel in the middle of a 1280 x 720 screen, turned by finger 0.
class WheelTest : public SteerTest {
 protected:
  static constexpr Vec2 kCentre{640, 360};
  SteeringWheel* wheel = nullptr;
  GameObject* picture = nullptr;

  void SetUp() override {
    SteerTest::SetUp();
    GameObject* canvas = obj("Canvas");
    canvas->addComponent<Canvas>();
    picture = obj("Wheel", canvas);
    // The size leaves the 100-pixel touch radius of at() well within the picture, whose half width
    // is 150.
    picture->addComponent<RectTransform>()->sizeDelta = Vec2(300);
    wheel = obj("Steering")->addComponent<SteeringWheel>();
    wheel->UI_Element = picture->addComponent<Image>();
    run();
  }
  // A point at `radius` from the centre, `degrees` clockwise from straight up.
  static Vec2 at(float degrees, float radius = 100) {
    const float r = glm::radians(degrees);
    return kCentre + radius * Vec2(std::sin(r), std::cos(r));
  }
};

TEST_F(WheelTest, TurnsWithTheFingerOutsideTheDeadZone) {
  EXPECT_EQ(wheel->centerPoint, kCentre);
  // The first touch only sets the reference angle of 10, so the move to 70 turns the wheel by 60.
  touch(0, TouchPhase::Began, at(10));
  EXPECT_TRUE(wheel->wheelBeingHeld);
  touch(0, TouchPhase::Moved, at(70));
  EXPECT_NEAR(wheel->wheelAngle, 60, 1e-2);
  touch(0, TouchPhase::Moved, at(120, 15));  // inside the 20-pixel zone: no turn
  EXPECT_NEAR(wheel->wheelAngle, 60, 1e-2);
  // The move inside the dead zone did not turn the wheel but did update the last angle to 120.
  // Going to 90 therefore takes off 30, from 60 to 30; measured from 70 it would have added 20.
  touch(0, TouchPhase::Moved, at(90));  // measured from where the finger last was
  EXPECT_NEAR(wheel->wheelAngle, 30, 1e-2);
  EXPECT_NEAR(picture->localEulerAngles().z, 330, 1e-2) << "the picture turns clockwise for positive angles";
}

// The angle from straight up is taken without sign, and its change is subtracted on the left half.
// From 10 to 70 gives -60, and back to 40 adds 30.
TEST_F(WheelTest, TheLeftHalfTurnsTheOtherWay) {
  touch(0, TouchPhase::Began, at(-10));
  touch(0, TouchPhase::Moved, at(-70));
  EXPECT_NEAR(wheel->wheelAngle, -60, 1e-2);
  touch(0, TouchPhase::Moved, at(-40));
  EXPECT_NEAR(wheel->wheelAngle, -30, 1e-2);
  // The clamped value is the angle over the limit, -30 / 200 = -0.15, while GetAngle() gives plain
  // degrees.
  EXPECT_NEAR(wheel->GetClampedValue(), -0.15f, 1e-4);
  EXPECT_NEAR(wheel->GetAngle(), -30, 1e-2);
}

TEST_F(WheelTest, StopsAtTheLimitAndComesBackInOneSecond) {
  touch(0, TouchPhase::Began, at(0));
  for (float a : {90.0f, 179.0f}) touch(0, TouchPhase::Moved, at(a));
  // The finger goes on clockwise through the bottom, the left side and the top. Each of these
  // moves adds to the 179 degrees reached so far, so the sum runs into the limit of 200.
  for (float a : {-90.0f, -1.0f, 90.0f}) touch(0, TouchPhase::Moved, at(a));
  EXPECT_EQ(wheel->wheelAngle, 200);
  touch(0, TouchPhase::Ended, at(90));
  EXPECT_FALSE(wheel->wheelBeingHeld);
  // The return runs at 200 degrees a second, or 3.33 a frame. The release frame is the first of
  // 60, so 30 frames leave 100 and 59 leave about 3.3.
  EXPECT_NEAR(wheel->wheelAngle, 200 - 200 * kFrame, 1e-3) << "it starts back in the release frame";
  steps(29);
  EXPECT_NEAR(wheel->wheelAngle, 100, 1e-2);
  steps(29);
  EXPECT_GT(wheel->wheelAngle, 1);
  steps(1);
  EXPECT_NEAR(wheel->wheelAngle, 0, 1e-3) << "one second after the release";
  // Sixty floating-point subtractions may leave a tiny remainder, which is why the check above has
  // a tolerance. One more frame brings the angle to exactly 0.
  steps(1);
  EXPECT_EQ(wheel->wheelAngle, 0);
  EXPECT_NEAR(picture->localEulerAngles().z, 0, 1e-3);
}

// ---- the immediate-mode steering wheels -------------------------------------------------

// On a 960 x 640 screen the design layout is the screen: the wheel is drawn
// at (40, 330) with its 200-pixel picture, centred at (140, 210) in touch
// coordinates; the touch area is (-50, 200) 400 x 400 from the top.
class DialTest : public SteerTest {
 protected:
  static constexpr Vec2 kCentre{140, 210};
  CarController* car = nullptr;
  Rotation* dial = nullptr;

  // Opens a scene of the given size with a car and its wheel but does not call run(), so that a
  // test can still add objects, set preferences or disable the wheel before the scene starts.
  void build(int width = 960, int height = 640) {
    restartWithScreen(width, height);
    GameObject* c = obj("Car");
    c->addComponent<Rigidbody>()->setUseGravity(false);
    car = c->addComponent<CarController>();
    dial = obj("Dial")->addComponent<Rotation>();
    dial->driveScript = car;
    dial->texture_steering = GuiPicture{"steering", Vec2(200)};
    dial->touchRectTexture = GuiPicture{"touchArea", Vec2(100)};
  }
  // Counter-clockwise from the right, as the wheel measures. Angles with a
  // fraction keep the whole degrees clear of rounding.
  static Vec2 at(float degrees, float radius = 100) {
    const float r = glm::radians(degrees);
    return kCentre + radius * Vec2(std::cos(r), std::sin(r));
  }
  static void expectRect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.width, want.width, 1e-3);
    EXPECT_NEAR(r.height, want.height, 1e-3);
  }
  // Returns the first texture drawn in the last frame, or null if there was none. The pointer
  // leads into the GUI's command list, so callers use it before running another frame.
  const GuiCommand* drawn() const {
    for (const GuiCommand& c : engine->gui().commands())
      if (c.kind == GuiCommand::Texture) return &c;
    return nullptr;
  }
};

TEST_F(DialTest, LaysOutOnTheDesignGrid) {
  build();
  run();
  expectRect(dial->steeringRect, {40, 330, 200, 200});
  expectRect(dial->steeringRect2, {-50, 200, 400, 400});
  TearDown();
  // Twice the design size in both directions doubles every coordinate and length, including the
  // negative left edge of the touch area.
  build(1920, 1280);
  run();
  expectRect(dial->steeringRect, {80, 660, 400, 400});
  expectRect(dial->steeringRect2, {-100, 400, 800, 800});
}

TEST_F(DialTest, TurnsOneDegreePerDegreeOneSampleBehind) {
  build();
  run();
  touch(0, TouchPhase::Began, at(90.5f));
  touch(0, TouchPhase::Moved, at(80.5f));
  EXPECT_EQ(dial->total, 0) << "the first drag only catches up";
  // Each move applies the step before it. This one counts 90 to 80, the next one 80 to 70, and the
  // step from 70 to 50 shows up only at the following move.
  touch(0, TouchPhase::Moved, at(70.5f));
  EXPECT_EQ(dial->total, 10);
  touch(0, TouchPhase::Moved, at(50.5f));
  EXPECT_EQ(dial->total, 20);
  EXPECT_TRUE(dial->isClockwise);
  // The car gets the turn over 280, not over the wheel's limit of 270, so full lock gives about
  // 0.96.
  EXPECT_FLOAT_EQ(car->touchSteering, 20.0f / 280);
  touch(0, TouchPhase::Moved, at(60.5f));  // back counter-clockwise: still the clockwise sample
  EXPECT_EQ(dial->total, 40);
  // Now the pending step from 50 back to 60 is applied, which takes 10 off and flips the direction
  // flag.
  touch(0, TouchPhase::Moved, at(70.5f));
  EXPECT_EQ(dial->total, 30);
  EXPECT_FALSE(dial->isClockwise);

  // Below the centre angles are negative; a step across the horizontal does not count.
  touch(0, TouchPhase::Moved, at(-20.5f));
  // The pending step here is 70 to -20, which is dropped because the sign changes. The next move
  // applies -20 to -40 and adds 20.
  touch(0, TouchPhase::Moved, at(-40.5f));
  EXPECT_EQ(dial->total, 20) << "the step back to 70 counts, the one across the horizontal does not";
  touch(0, TouchPhase::Moved, at(-60.5f));
  EXPECT_EQ(dial->total, 40);
}

TEST_F(DialTest, AFingerSlidingOutStopsTurningAndAnotherInsideTurns) {
  build();
  run();
  touch(0, TouchPhase::Began, at(90.5f));
  touch(0, TouchPhase::Moved, at(80.5f));
  touch(0, TouchPhase::Moved, at(70.5f));
  ASSERT_EQ(dial->total, 10);
  touch(0, TouchPhase::Moved, Vec2(600, 210));  // out of the touch area
  touch(0, TouchPhase::Moved, Vec2(600, 400));
  // The total neither grows nor shrinks: the moves are outside the area, and the wheel does not
  // start back while its finger is down.
  EXPECT_EQ(dial->total, 10);
  EXPECT_FALSE(dial->isMouseUp) << "still held";
  // The 10 degrees added here are the step from 80 to 70 that was still pending from the first
  // finger.
  touch(1, TouchPhase::Moved, at(60.5f));
  EXPECT_EQ(dial->total, 20) << "a second finger moving inside turns it from the last point";
  touch(1, TouchPhase::Ended, at(60.5f));
  EXPECT_FALSE(dial->isMouseUp) << "only the grabbing finger releases it";
  touch(0, TouchPhase::Ended, Vec2(600, 400));
  EXPECT_TRUE(dial->isMouseUp);
}

// At width 960 the wheel goes back 14 degrees a frame: 19 frames cover 266 of the 270 and the
// twentieth ends at 0 without overshooting. At twice the width 28 a frame leaves 18 after nine
// frames, so ten are enough.
TEST_F(DialTest, ReturnsFromTheLimitInFramesThatFollowTheScreenWidth) {
  struct Case {
    int width, height, frames;
  } cases[] = {{960, 640, 20}, {1920, 1280, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    TearDown();
    build(c.width, c.height);
    run();
    dial->total = 270;  // let go at the limit: no touches from here on
    steps(c.frames - 1);
    EXPECT_GT(dial->total, 0);
    EXPECT_FLOAT_EQ(car->touchSteering, dial->total / 280);
    steps(1);
    EXPECT_EQ(dial->total, 0);
    EXPECT_FALSE(dial->isMouseUp);
    EXPECT_EQ(car->touchSteering, 0);
  }
}

TEST_F(DialTest, ClampedBeforeEachDragAndWhenDrawn) {
  build();
  run();
  touch(0, TouchPhase::Began, at(90.5f));
  dial->total = 300;
  // The finger has not moved, so there is no turn to apply and the change from 300 to 270 is the
  // clamp alone.
  touch(0, TouchPhase::Moved, at(90.5f));
  EXPECT_EQ(dial->total, 270);
  dial->total = -400;
  // No touch arrives in this frame, but finger 0 is still down, so the wheel does not return and
  // only the clamp in the drawing changes the total.
  steps(1);
  EXPECT_EQ(dial->total, -270) << "drawing clamps too";
  const GuiCommand* cmd = drawn();
  ASSERT_TRUE(cmd);
  EXPECT_EQ(cmd->texture, "steering");
  expectRect(cmd->rect, {40, 330, 200, 200});
  // Adding 360 before the remainder accepts the rotation as either -270 or 90.
  EXPECT_FLOAT_EQ(std::fmod(cmd->rotation + 360, 360), 90) << "-270 degrees about the wheel's centre";
  EXPECT_NEAR(cmd->pivot.x, 140, 1e-3);
  // The pivot counts from the top of the screen: 330 + 100 = 430. The same centre is 640 - 430 =
  // 210 in touch coordinates.
  EXPECT_NEAR(cmd->pivot.y, 430, 1e-3);
  EXPECT_EQ(cmd->depth, 2);
  EXPECT_EQ(cmd->color, Vec4(1));
}

TEST_F(DialTest, APausedWheelIgnoresTouchesAndStaysTurned) {
  build();
  run();
  dial->total = 100;
  dial->Pause(true);
  steps(5);
  EXPECT_EQ(dial->total, 100);
  touch(0, TouchPhase::Began, at(90.5f));
  touch(0, TouchPhase::Moved, at(60.5f));
  touch(0, TouchPhase::Moved, at(30.5f));
  EXPECT_EQ(dial->total, 100);
  dial->Pause(false);
  touch(0, TouchPhase::Ended, at(30.5f));
  steps(1);
  // The release frame already turns the wheel back by 14 degrees and the extra frame does so
  // again, which leaves 72.
  EXPECT_EQ(dial->total, 100 - 2 * 14);
}

TEST_F(DialTest, TankerWheelSteersTheTruckOfTheSavedLevel) {
  struct Case {
    int level;  // 0: the key is absent
    const char* truck;
  } cases[] = {{0, "Truck"}, {1, "Oil"}, {3, "Oil"}, {10, "Oil"}, {4, "Car"}, {6, "Car"}, {8, "Car"}, {2, "Truck"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    build();
    // Saved before run(), because the wheel picks its truck from this key when the scene starts.
    // Level 0 writes nothing, which tests the default.
    if (c.level) engine->prefs().setInt(keys::level, c.level);
    auto* tanker = obj("TankerDial")->addComponent<Rotation_Tanker>();
    tanker->texture_steering = GuiPicture{"steering", Vec2(100)};
    tanker->touchRectTexture = GuiPicture{"touchArea", Vec2(100)};
    // The slots and the names below share one order, so that index i fills the reference belonging
    // to the truck of that name.
    Ref<GameObject>* slots[] = {&tanker->Truck, &tanker->Truck_Oil, &tanker->Truck_Car};
    const char* names[] = {"Truck", "Oil", "Car"};
    DriveScript_OilTAnker* expected = nullptr;
    for (int i = 0; i < 3; ++i) {
      GameObject* v = obj(names[i]);
      // The drive script sits on a child, so the wheel has to search below the truck object it was
      // given.
      auto* drive = obj("TruckFront", v)->addComponent<DriveScript_OilTAnker>();
      *slots[i] = v;
      if (std::string(names[i]) == c.truck) expected = drive;
    }
    // The plain wheel from build() would react to the same touches, and drawn() could return its
    // picture instead of the tanker wheel's.
    dial->setEnabled(false);
    run();
    EXPECT_EQ(tanker->driveScript.get(), expected);
    expectRect(tanker->steeringRect, {40, 350, 210, 210});

    // Its centre is at (40 + 105, 640 - 350 - 105).
    const Vec2 centre(145, 185);
    auto on = [&](float deg) {
      return centre + 100.0f * Vec2(std::cos(glm::radians(deg)), std::sin(glm::radians(deg)));
    };
    touch(0, TouchPhase::Began, on(90.5f));
    touch(0, TouchPhase::Moved, on(80.5f));
    touch(0, TouchPhase::Moved, on(70.5f));
    // Three touches give only 10 degrees because this wheel also lags one sample; 10 / 10 makes
    // full steer.
    EXPECT_FLOAT_EQ(expected->steer, 1) << "10 degrees of turn over the divider of 10";
    const GuiCommand* cmd = drawn();
    ASSERT_TRUE(cmd);
    // The tanker wheel draws its touch area before anything else, whereas the first texture of the
    // plain wheel is the steering picture.
    EXPECT_EQ(cmd->texture, "touchArea");
  }
}

// ---- HUD work controls ------------------------------------------------------------------

TEST_F(SteerTest, LifterAndLeverMoveADegreeAFrameWithinTheirLimits) {
  // Command -1 raises the angle and 1 lowers it. The lifter runs from -40 to 50 and the lever up
  // to 80. Lowering the lever stops at 30, so from 0, already below that, it does not move at all.
  struct Case {
    const char* what;
    bool lever;
    int command;
    float start;
    float end;  // after 200 frames
  } cases[] = {
      {"lifter up", false, -1, 0, 50},         {"lifter down", false, 1, 0, -40},       {"lever up", true, -1, 0, 80},
      {"lever down from rest", true, 1, 0, 0}, {"lever down from 80", true, 1, 80, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    auto* vi = obj("Hud")->addComponent<VehicleInput>();
    GameObject* lifter = obj("Lifter");
    GameObject* liver = obj("Liver");
    vi->lifter = lifter;
    vi->liver = liver;
    run();
    (c.lever ? vi->liver_rotation : vi->lifter_rotation) = c.start;
    // The command is given once and stays in force, so the part keeps moving in the frames that
    // follow without further calls.
    if (c.lever)
      vi->Liver(c.command);
    else
      vi->Lifter(c.command);
    steps(3);
    // A reference, so that the check after the remaining 197 frames reads the current angle.
    const float& angle = c.lever ? vi->liver_rotation : vi->lifter_rotation;
    if (c.start != c.end) {
      EXPECT_EQ(angle, c.start + (c.end > c.start ? 3 : -3));
    }
    steps(197);
    EXPECT_EQ(angle, c.end);
    GameObject* part = c.lever ? liver : lifter;
    if (c.start != c.end) {
      // Euler angles come back as 0 to 360, so an end of -40 reads as 320: 320 + 40 + 720 = 1080,
      // a whole number of turns. The 720 keeps the remainder from going negative.
      EXPECT_NEAR(std::fmod(part->localEulerAngles().x - c.end + 720, 360), 0, 1e-2);
    }
    EXPECT_EQ(c.lever ? vi->lifter_rotation : vi->liver_rotation, 0) << "the other part stays";
  }
}

TEST_F(SteerTest, ProgressSliderStepsByTheLevelsDivider) {
  GameObject* s = obj("Progress");
  auto* slider = s->addComponent<Slider>();
  auto* change = s->addComponent<ChangeSlider>();
  change->slider = slider;
  GameConstants::divider = 4;
  run();
  EXPECT_EQ(change->increement, 0.25f);
  for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
    change->change();
    EXPECT_EQ(slider->value, expected);
  }
  slider->setValue(0);
  // The divider is read again at each change, so two steps now fill the slider although the scene
  // started with a divider of 4.
  GameConstants::divider = 2;
  change->change();
  change->change();
  EXPECT_EQ(slider->value, 1.0f);
  // One over zero would be no usable step, so the slider has to keep its 0.5.
  GameConstants::divider = 0;  // a level that set none moves nothing
  slider->setValue(0.5f);
  change->change();
  EXPECT_EQ(slider->value, 0.5f);
  // Twelfths summed in floating point end at 0.99999988, short of the full
  // slider a level waits for; the steps still land on 0.75 and 1.
  GameConstants::divider = 12;
  slider->setValue(0);
  for (int i = 0; i < 9; ++i) change->change();
  EXPECT_EQ(slider->value, 0.75f);
  for (int i = 0; i < 3; ++i) change->change();
  EXPECT_EQ(slider->value, 1.0f);
}

TEST_F(SteerTest, SweeperBrushesFollowTheCleaningSwitch) {
  auto* sweeper = obj("Sweeper")->addComponent<SliderScript>();
  GameObject* brushes[3];
  const char* names[] = {"Brush1", "Brush2", "FrontBrush"};
  for (int i = 0; i < 3; ++i) {
    brushes[i] = obj(names[i]);
    auto* anim = obj("Spin", brushes[i])->addComponent<Animation>();
    anim->addClip("spin", 1);
    anim->defaultClip = "spin";
    // With automatic play off, the playing check further down can only pass if the cleaning switch
    // started the clips.
    anim->playAutomatically = false;
  }
  sweeper->Brush1 = brushes[0];
  sweeper->Brush2 = brushes[1];
  sweeper->FrontBrush = brushes[2];
  GameObject* water = obj("Water");
  GameObject* sound = obj("BrushSound");
  sweeper->WaterParticles = water;
  sweeper->BrushesSound = sound;
  run();
  // The flag is true while the water is still off, so it must not be read as the present state of
  // the water.
  EXPECT_TRUE(sweeper->WaterOnOff);
  EXPECT_FALSE(water->activeSelf());
  EXPECT_EQ(brushes[0]->localPosition(), sweeper->OldPosition);
  // The front brush starts tilted by -30 degrees, read back as 330, and cleaning moves it to -15,
  // read back as 345.
  EXPECT_NEAR(brushes[2]->localEulerAngles().x, 330, 1e-2);

  sweeper->onOffCleaningAnimation();
  steps(1);
  EXPECT_TRUE(water->activeSelf());
  EXPECT_TRUE(sound->activeSelf());
  EXPECT_EQ(brushes[0]->localPosition(), sweeper->FinalPosition);
  EXPECT_EQ(brushes[1]->localPosition(), sweeper->FinalPosition_Brush2);
  EXPECT_NEAR(brushes[2]->localEulerAngles().x, 345, 1e-2);
  for (GameObject* b : brushes) EXPECT_TRUE(b->child(0)->getComponent<Animation>()->isPlaying()) << b->name();

  // The same call switches both ways; the second one hides the water and puts the brush back at
  // its own old position.
  sweeper->onOffCleaningAnimation();
  steps(1);
  EXPECT_FALSE(water->activeSelf());
  EXPECT_EQ(brushes[1]->localPosition(), sweeper->OldPosition_Brush2);
}

}  // namespace
}  // namespace dc::test
