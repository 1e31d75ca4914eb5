// The helicopter's input: the control panel's pressed codes and the key
// handler's flight requests in each steering mode, on a helicopter built in
// code, one physics step a frame. `run()` starts the scene without a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/code_scene.h"
#include "controls/control_panel.h"
#include "controls/helicopter_key_handler.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/vehicles/helicopter_controller.h"
#include "platform/vehicles/virtual_joystick.h"
#include "state/game_constants.h"

namespace dc::test {
namespace {

// Exact in float and double, so that every frame runs exactly one step.
constexpr double kStep = 1.0 / 64;
// Float copy of the step, for sums the helicopter keeps in float: ten steps make 10 / 64 =
// 0.15625.
constexpr float kStepF = static_cast<float>(kStep);

// Passes kStep to the base as the frame time while SetUp() gives the physics the same fixed step,
// so steps(n) in these tests means n physics steps. Both places must change together, or the exact
// step counts below no longer hold.
class HeliTest : public CodeScene {
 protected:
  HeliTest() : CodeScene(kStep) {}
  // SetUp() assigns all five pointers anew. Tests that call TearDown() and SetUp() inside a loop
  // must go through these members afterwards and keep no older copy.
  GameObject* heliObj = nullptr;
  Rigidbody* body = nullptr;
  HelicopterController* heli = nullptr;
  HelicopterKeyHandler* handler = nullptr;
  ControlPanel* panel = nullptr;

  void SetUp() override {
    EngineConfig cfg = EngineConfig::codeOnly();
    cfg.fixedDeltaTime = kStep;
    open(cfg, 5);

    heliObj = obj("Helicopter");
    heliObj->setPosition(Vec3(0, 200, 0));  // nothing below: airborne
    body = heliObj->addComponent<Rigidbody>();
    body->setMass(1000);
    // Without gravity the helicopter does not fall during the long runs, so it stays airborne
    // whatever its engine force is.
    body->setUseGravity(false);
    heliObj->addComponent<BoxCollider>()->setSize(Vec3(3, 2, 8));
    heli = heliObj->addComponent<HelicopterController>();
    heli->body = body;
    handler = heliObj->addComponent<HelicopterKeyHandler>();
    panel = obj("Controls")->addComponent<ControlPanel>();
  }

  void run() { CodeScene::run(0); }
  void hold(const std::string& key) { engine->input().queueKeyDown(key, true); }
  void let(const std::string& key) { engine->input().queueKeyUp(key); }
  void tilt(Vec3 a) { engine->input().setAcceleration(a); }
};

// ---- the control panel ------------------------------------------------------------------

TEST_F(HeliTest, PanelRaisesHeldKeysInCodeOrderEveryStep) {
  std::vector<std::vector<PressedKeyCode>> raised;
  run();
  // Each raise is copied into the list, so its size counts raises as well as keeping the codes.
  // The lambda refers to a local, so the event may be raised only while that local lives.
  panel->KeyPressed.subscribe(nullptr, [&](const std::vector<PressedKeyCode>& codes) { raised.push_back(codes); });
  steps(1);
  ASSERT_EQ(raised.size(), 1u) << "raised with no code too";
  EXPECT_TRUE(raised[0].empty());

  // Pressed in the order q, w, space but expected back as speed up, forward, turn left: the order
  // comes from the panel's keyCodes, not from the order of pressing.
  hold("q");
  hold("w");
  hold("space");
  hold("m");  // the music key is not a control
  steps(1);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[1], (std::vector<PressedKeyCode>{PressedKeyCode::SpeedUpPressed, PressedKeyCode::ForwardPressed,
                                                    PressedKeyCode::TurnLeftPressed}));
  EXPECT_EQ(panel->keyCodes, (std::vector<std::string>{"space", "c", "w", "s", "a", "d", "q", "e"}));
}

TEST_F(HeliTest, MusicKeyTurnsTheMusicUpOnce) {
  run();
  auto* source = GameObject::create("HeliMusic")->addComponent<AudioSource>();
  source->clip = AudioClipRef{"music", 30};
  // Starts silent, because the volume is what tells the panel whether the music has been turned
  // up. The key is then held for three frames, of which only the first may play.
  source->volume = 0;
  panel->MusicSound = source;
  hold("m");
  steps(3);
  EXPECT_EQ(source->volume, 1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Log::count("audio: play music"), 1) << "played only while the volume was not 1";
}

TEST_F(HeliTest, JoysticksComeBeforeTheKeyboardAndOnlyPastTheirThresholds) {
  GameObject* left = obj("LeftStick");
  auto* moveStick = left->addComponent<VirtualJoystick>();
  GameObject* right = obj("RightStick");
  auto* speedStick = right->addComponent<VirtualJoystick>();
  speedStick->horizontalAxis = "H1";
  speedStick->verticalAxis = "V1";
  std::vector<PressedKeyCode> last;
  run();
  panel->KeyPressed.subscribe(nullptr, [&](const std::vector<PressedKeyCode>& codes) { last = codes; });
  // Held through every row, so TurnLeftPressed closes each expected list and shows that stick
  // codes are put before keyboard codes.
  hold("q");
  // Without a rectangle a stick is centred at the screen's corner: a press
  // at (x, y) reads (x, y) / radius.
  auto press = [](VirtualJoystick* stick, Vec2 value) { stick->onPointerDown(value * stick->radius); };

  // The last row stays just under the limits and the first goes over them. Right therefore begins
  // between 0.58 and 0.7, forward between 0.48 and 0.55, and speed up between 0.19 and 0.3.
  struct Case {
    Vec2 move, speed;
    std::vector<PressedKeyCode> codes;
  } cases[] = {
      {{0.7f, 0.55f},
       {0.9f, 0.3f},
       {PressedKeyCode::RightPressed, PressedKeyCode::ForwardPressed, PressedKeyCode::SpeedUpPressed,
        PressedKeyCode::TurnLeftPressed}},
      {{-0.65f, -0.52f},
       {0, -0.25f},
       {PressedKeyCode::LeftPressed, PressedKeyCode::BackPressed, PressedKeyCode::SpeedDownPressed,
        PressedKeyCode::TurnLeftPressed}},
      {{0.58f, 0.48f}, {0.95f, 0.19f}, {PressedKeyCode::TurnLeftPressed}},  // "H1" turns nothing
  };
  for (const auto& c : cases) {
    press(moveStick, c.move);
    press(speedStick, c.speed);
    steps(1);
    EXPECT_EQ(last, c.codes) << c.move.x << ", " << c.move.y;
  }
}

// ---- engine force -----------------------------------------------------------------------

TEST_F(HeliTest, EngineForceReachesTheCapInAbout534StepsAndNeverGoesBelowZero) {
  hold("space");
  run();
  // The force grows by 0.15 a step: 533 steps give 79.95, just under the cap, and the next would
  // give 80.1, which is cut to 80.
  steps(533);
  EXPECT_LT(heli->engineForce(), 80);
  EXPECT_GT(heli->engineForce(), 79.8f);
  steps(1);
  EXPECT_EQ(heli->engineForce(), 80);
  steps(100);
  EXPECT_EQ(heli->engineForce(), 80);

  let("space");
  hold("c");
  // Runs well past the moment the force reaches 0, so a missing lower bound would show up as a
  // negative value.
  steps(700);
  EXPECT_EQ(heli->engineForce(), 0);
}

// ---- flight requests by mode ------------------------------------------------------------

TEST_F(HeliTest, ArrowsAndSteeringMoveByTheStepAndDriftBack) {
  for (const char* mode : {"Steering", "Arrow"}) {
    SCOPED_TRACE(mode);
    // The framework has already called SetUp() once, so that scene is closed before a new one is
    // opened. This keeps the first mode's request and held keys out of the second.
    TearDown();
    SetUp();
    GameConstants::controls = mode;
    hold("w");
    hold("d");
    run();
    steps(10);
    EXPECT_NEAR(heli->moveRequest.y, 10 * kStepF, 1e-5);
    EXPECT_NEAR(heli->moveRequest.x, 10 * kStepF, 1e-5);
    let("w");
    let("d");
    hold("a");
    steps(10);
    // With neither w nor s held, y moves toward 0 in whole steps and may end up to one step off. x
    // is exact to rounding: ten steps left cancel ten steps right.
    EXPECT_LE(std::abs(heli->moveRequest.y), kStepF + 1e-5) << "eased back toward 0";
    EXPECT_NEAR(heli->moveRequest.x, 0, 1e-5) << "left undoes right";
    let("a");
    hold("s");
    // 80 steps of 1/64 would reach about -1.25, so the request must stop at the limit of -1.
    steps(80);
    EXPECT_EQ(heli->moveRequest.y, -1) << "clamped";
  }
}

TEST_F(HeliTest, OnTheGroundOnlyTheEngineAnswers) {
  GameObject* ground = obj("Ground");
  ground->addComponent<BoxCollider>()->setSize(Vec3(50, 1, 50));
  // The box is 1 high and centred at -0.5, which puts its top at y = 0.
  ground->setPosition(Vec3(0, -0.5f, 0));
  heliObj->setPosition(Vec3(0, 0.6f, 0));  // 0.1 above the ground, within the ground check
  heliObj->getComponent<BoxCollider>()->setSize(Vec3(3, 1, 8));
  run();
  steps(1);  // the controller has looked for the ground
  hold("w");
  hold("d");
  hold("e");
  hold("space");
  steps(4);
  ASSERT_TRUE(heli->isOnGround());
  EXPECT_EQ(heli->moveRequest, Vec2(0));
  EXPECT_NEAR(body->angularVelocity().y, 0, 1e-6) << "no turning on the ground";
  EXPECT_NEAR(heli->engineForce(), 4 * 0.15f, 1e-5);
}

TEST_F(HeliTest, AnUnknownModeLeavesTheRequestAlone) {
  // Mode names are compared with case: "arrow" is not "Arrow", so no steering branch runs.
  GameConstants::controls = "arrow";
  // Starting away from zero exposes both a move caused by w and a drift back toward 0.
  heli->moveRequest = Vec2(0.3f, -0.2f);
  hold("w");
  run();
  steps(10);
  EXPECT_EQ(heli->moveRequest, Vec2(0.3f, -0.2f));
}

TEST_F(HeliTest, TiltModeFollowsTheDeviceWithADeadZone) {
  GameConstants::controls = "Tilt";
  heli->moveRequest = Vec2(0.5f, -0.4f);
  tilt(Vec3(0.1f, -0.12f, -1));  // nearly flat
  run();
  steps(1);
  EXPECT_EQ(heli->moveRequest, Vec2(0)) << "flat stops every request at once";

  hold("w");  // the forward control has no say in tilt mode
  steps(5);
  EXPECT_EQ(heli->moveRequest, Vec2(0));

  tilt(Vec3(0.3f, 0, -1));
  steps(1);
  EXPECT_NEAR(heli->moveRequest.x, 0.3f, 1e-5);
  EXPECT_EQ(heli->moveRequest.y, 0);
  // Tilt is added on every step: 0.3 after one, 1.2 after four, which is clamped to 1.
  steps(3);
  EXPECT_EQ(heli->moveRequest.x, 1) << "clamped";
  // x is now level, yet its request stays at 1: the reset to zero needs both axes inside the dead
  // zone, and y at 0.2 is outside it.
  tilt(Vec3(0, 0.2f, -1));
  steps(1);
  EXPECT_EQ(heli->moveRequest, Vec2(1, 0.2f));
}

// A machine with no accelerometer reads a device lying flat: in tilt mode
// the helicopter hovers where it is instead of drifting.
TEST_F(HeliTest, TiltModeWithNoDeviceReadingHoldsStill) {
  GameConstants::controls = "Tilt";
  EXPECT_EQ(engine->input().acceleration(), Vec3(0, 0, -1));
  run();
  steps(30);
  EXPECT_EQ(heli->moveRequest, Vec2(0));
}

TEST_F(HeliTest, TurnKeysTurnAboutTheVerticalAxis) {
  struct Case {
    const char* key;
    float sign;
  } cases[] = {{"e", 1}, {"q", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TearDown();
    SetUp();
    hold(c.key);
    run();
    steps(5);
    const Vec3 w = body->angularVelocity();
    // Multiplying by the expected sign lets one check serve both keys: e must turn positive about
    // y, q negative.
    EXPECT_GT(c.sign * w.y, 0);
    EXPECT_NEAR(w.x, 0, 1e-3);
    EXPECT_NEAR(w.z, 0, 1e-3);
  }
}

}  // namespace
}  // namespace dc::test
