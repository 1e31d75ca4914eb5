// The crane site scene over the real prefabs: the truck drives onto a pad,
// the crane job takes over, and the crane is worked through its knob and
// slider with touches through the crane camera, as the player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "career/level_object.h"
#include "controls/vehicle_touch_input.h"
#include "crane/crane_bucket.h"
#include "crane/joy_stick.h"
#include "crane/rotation_control_script.h"
#include "crane/truck_animator.h"
#include "navigation/objective_beacon.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/media/animation.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

// Keeps each marker it hears, repeats included, so a test can count how often one job was
// reported.
class CompletionProbe : public Component {
 public:
  std::vector<GameObject*> heard;
  void hear(GameObject* marker) { heard.push_back(marker); }
};

class CraneSite : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  std::unique_ptr<Engine> engine;
  CompletionProbe* heard = nullptr;

  // The constants are set before the scene loads, so its components start with the Arrow controls.
  // The probe subscribes after the first frame, so nothing raised while the scene starts up is
  // counted. If the load fails, the fatal assertion leaves `heard` null and gtest skips the test
  // body but still runs TearDown.
  void SetUp() override {
    GameConstants::resetToInitialValues();
    GameConstants::controls = ids::controls::Arrow;
    Log::clear();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
    const auto error = engine->loadSceneNow(ids::scene::CraneSite);
    ASSERT_FALSE(error) << error->what();
    frames(1);
    heard = GameObject::create("Probe")->addComponent<CompletionProbe>();
    LevelObject::Objective_Complete.subscribe<&CompletionProbe::hear>(*heard);
  }
  void TearDown() override {
    // The event is static and outlives the scene, while its subscriber is a component in it, so
    // the event is cleared before the engine goes.
    LevelObject::Objective_Complete.clear();
    engine.reset();
    GameConstants::resetToInitialValues();
    Log::clear();
  }

  GameObject* find(const std::string& path) const { return engine->activeScene()->findPath(path); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(kFrame);
  }

  // Drives the truck from its place onto the pad ahead; true once the job took over.
  bool driveOntoPad(GameObject* job, float x) {
    GameObject* truck = find("CraneTruck");
    truck->setPosition(Vec3(x, 0.65f, -45));
    truck->getComponent<VehicleTouchInput>()->hookAccelrateAxis(1);
    // At most 1200 frames, 20 s of game time, ending early once the job object is active. The
    // pedal stays at 1 throughout.
    for (int i = 0; i < 60 * 20 && !job->activeSelf(); ++i) frames(1);
    frames(2);
    return job->activeSelf();
  }

  Vec2 screenOf(Vec3 world) const {
    // The camera is looked up on each call, so a touch is projected from where the camera stands
    // at that moment. The Vec2 drops the depth.
    const Camera* cam = find("CraneHud/CraneCamera")->getComponent<Camera>();
    return Vec2(cam->worldToScreenPoint(world));
  }
  // One finger on a knob, held at `deflection` (world units from rest) for `n` frames.
  void hold(int finger, const std::string& knob, Vec3 deflection, int n) {
    const JoyStick* k = find(knob)->getComponent<JoyStick>();
    InputState& in = engine->input();
    // The press lands on the knob where it is now, but the drag is measured from its rest
    // position. The frame in between lets the press be handled before the move. A single move then
    // holds for all `n` frames, so the whole gesture takes n + 2.
    in.queueTouch(finger, TouchPhase::Began, screenOf(k->gameObject().position()));
    frames(1);
    in.queueTouch(finger, TouchPhase::Moved, screenOf(k->oldPosition + deflection));
    frames(n);
    in.queueTouch(finger, TouchPhase::Ended, screenOf(k->oldPosition + deflection));
    frames(1);
  }
  template <class F>
  bool holdUntil(int finger, const std::string& knob, Vec3 deflection, F&& done, int limit) {
    const JoyStick* k = find(knob)->getComponent<JoyStick>();
    InputState& in = engine->input();
    in.queueTouch(finger, TouchPhase::Began, screenOf(k->gameObject().position()));
    frames(1);
    in.queueTouch(finger, TouchPhase::Moved, screenOf(k->oldPosition + deflection));
    int i = 0;
    // `done` is tested before each frame, so a condition that already holds adds no frames here.
    // The finger lifts whether or not it was met, leaving the knob free for the next gesture.
    for (; i < limit && !done(); ++i) frames(1);
    in.queueTouch(finger, TouchPhase::Ended, screenOf(k->oldPosition + deflection));
    frames(1);
    // True only if `done` held after fewer than `limit` frames.
    return i < limit;
  }
};

constexpr float kFull = 1.5f;  // the knobs' radius
const std::string kKnob = "CraneHud/Knob";

TEST_F(CraneSite, TheDiggerScoopsMudAtTheHeapAndEmptiesItOntoTheTrolley) {
  GameObject* job = find("DiggerJob");
  ASSERT_TRUE(driveOntoPad(job, 10));
  EXPECT_FALSE(find("CraneTruck")->activeSelf());
  EXPECT_TRUE(find("CraneHud")->activeSelf());
  EXPECT_FALSE(find("lifterCraneClone")->activeSelf());
  auto* bucket = find("digerCrane 1/Swing/Boom/Bucket")->getComponent<CraneBucket>();
  auto* digger = find("digerCrane 1")->getComponent<TruckAnimator>();
  EXPECT_EQ(find("CraneControl")->getComponent<RotationControlScript>()->TruckAnimatorObj.get(), digger);

  hold(0, kKnob, Vec3(0, kFull, 0), 70);   // curl the bucket up
  hold(0, kKnob, Vec3(-kFull, 0, 0), 45);  // swing over the heap
  EXPECT_NEAR(digger->horizRotate, -45, 3);
  EXPECT_FALSE(bucket->isMudLoaded);
  ASSERT_TRUE(holdUntil(
      0, kKnob, Vec3(0, -kFull, 0), [&] { return bucket->isMudLoaded; }, 60));  // dig in
  EXPECT_FALSE(find("digerCrane 1/MudHeap")->activeSelf());
  EXPECT_TRUE(find("digerCrane 1/Swing/Boom/Bucket/Mud_small")->activeSelf());
  EXPECT_EQ(std::count(heard->heard.begin(), heard->heard.end(), job), 0);

  hold(1, kKnob, Vec3(0, kFull, 0), 70);
  hold(1, kKnob, Vec3(kFull, 0, 0), 120);  // all the way round: stops at the limit
  EXPECT_FLOAT_EQ(digger->horizRotate, 55);
  hold(1, kKnob, Vec3(-kFull, 0, 0), 10);  // back over the trolley
  EXPECT_TRUE(bucket->isMudLoaded);
  ASSERT_TRUE(holdUntil(
      1, kKnob, Vec3(0, -kFull, 0), [&] { return !bucket->isMudLoaded; }, 60));  // tip it out
  EXPECT_TRUE(Log::contains("Mud Unloaded"));
  EXPECT_FALSE(find("digerCrane 1/Swing/Boom/Bucket/Mud_small")->activeSelf());
  // However many frames it keeps tipping there, that is one unloading.
  hold(1, kKnob, Vec3(0, -kFull, 0), 30);
  EXPECT_EQ(Log::count("Mud Unloaded"), 1);
  EXPECT_EQ(std::count(heard->heard.begin(), heard->heard.end(), job), 1);
}

// Over the heap, the bucket scoops only while its clip runs backwards: a full
// forward curl let go (the animator pulling the clip back into its range) is
// not a scoop.
TEST_F(CraneSite, TheBucketScoopsOnlyRunningBackwards) {
  struct Case {
    const char* what;
    float afterCurl;  // the knob's vertical deflection after the full curl, 0: let go
    bool scoops;
  };
  const Case cases[] = {
      {"full forward curl, then let go", 0, false},
      {"full forward curl, then run back", -kFull, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_TRUE(driveOntoPad(find("DiggerJob"), 10));
    auto* bucket = find("digerCrane 1/Swing/Boom/Bucket")->getComponent<CraneBucket>();
    hold(0, kKnob, Vec3(-kFull, 0, 0), 45);  // swing over the heap
    hold(0, kKnob, Vec3(0, kFull, 0), 90);   // curl all the way and past
    EXPECT_FALSE(bucket->isMudLoaded);
    if (c.afterCurl != 0) hold(0, kKnob, Vec3(0, c.afterCurl, 0), 20);
    frames(30);
    EXPECT_EQ(bucket->isMudLoaded, c.scoops);
    EXPECT_EQ(find("digerCrane 1/MudHeap")->activeSelf(), !c.scoops);
  }
}

TEST_F(CraneSite, TheSliderWorksTheBoomAndTheLifterLandsThePipesOnce) {
  GameObject* job = find("LifterJob");
  ASSERT_TRUE(driveOntoPad(job, 40));
  EXPECT_FALSE(find("digerCrane 1")->activeSelf());
  auto* lifter = find("lifterCraneClone")->getComponent<TruckAnimator>();
  EXPECT_EQ(find("CraneControl")->getComponent<RotationControlScript>()->TruckAnimatorObj.get(), lifter);

  hold(0, "CraneHud/SliderTrack/SliderKnob", Vec3(0, kFull, 0), 30);
  EXPECT_NEAR(defaultClipState(find("lifterCraneClone/Swing/Jib"))->time, 0.375, 0.02);  // 1.5 x 0.5 a second
  EXPECT_EQ(find("CraneHud/SliderTrack/SliderKnob")->localPosition(), Vec3(0));          // back at rest

  GameObject* pipes = find("lifterCraneClone/PipeRack/Pipes");
  ASSERT_TRUE(holdUntil(
      0, kKnob, Vec3(kFull, 0, 0), [&] { return !pipes->activeSelf(); }, 60 * 10));
  EXPECT_GT(lifter->horizRotate, 50);
  EXPECT_TRUE(find("lifterCraneClone/Trolley/PipesOnTrolley")->activeSelf());
  hold(0, kKnob, Vec3(kFull, 0, 0), 60);
  EXPECT_EQ(std::count(heard->heard.begin(), heard->heard.end(), job), 1);
}

// The lifter's hook starts empty over the pipe rack; swinging it down onto
// the bundle's sling catches the bundle, which then rides the hook (it moves
// with the claw and under it in the tree) until it lands on the trolley. The
// bundle tells each look down once, not every frame.
TEST_F(CraneSite, TheLifterHookCatchesThePipesOffTheRackAndCarriesThem) {
  ASSERT_TRUE(driveOntoPad(find("LifterJob"), 40));
  GameObject* pipes = find("lifterCraneClone/PipeRack/Pipes");
  GameObject* claw = find("lifterCraneClone/Swing/Jib/Claw");
  const Vec3 onRack = pipes->position();
  frames(30);
  EXPECT_EQ(pipes->position(), onRack) << "the bundle waits on its rack";
  EXPECT_FALSE(Log::contains("hook hit"));
  const auto looks = Log::count(" Raycast Collider Name = ") + Log::count("Ray Cast not hit");
  EXPECT_EQ(looks, 1);
  EXPECT_EQ(Log::count("Ray hitting:"), 1);  // the pipes' look for the trolley, too

  ASSERT_TRUE(holdUntil(
      0, kKnob, Vec3(kFull, 0, 0), [&] { return pipes->parent() == claw; }, 60 * 5));
  EXPECT_EQ(Log::count("hook hit"), 1);
  EXPECT_TRUE(Log::contains("OIL BARREL OnTriggerEnter hook   Hook"));
  const Vec3 caught = pipes->position() - claw->position();
  hold(0, kKnob, Vec3(kFull, 0, 0), 20);  // on down: the bundle keeps its place under the hook
  EXPECT_GT(glm::distance(pipes->position(), onRack), 0.1f);
  EXPECT_LT(glm::distance(pipes->position() - claw->position(), caught), 0.05f);

  ASSERT_TRUE(holdUntil(
      0, kKnob, Vec3(kFull, 0, 0), [&] { return !pipes->activeSelf(); }, 60 * 10));
  EXPECT_TRUE(find("lifterCraneClone/Trolley/PipesOnTrolley")->activeSelf());
  EXPECT_LE(Log::count(" Raycast Collider Name = ") + Log::count("Ray Cast not hit"), looks + 4);
  EXPECT_LE(Log::count("Ray hitting:"), 4);
}

// Each job opens with its instructions over the crane and the knobs'
// labels; OK puts the instructions away and leaves the labels.
TEST_F(CraneSite, EachJobOpensWithItsInstructionsAndOkPutsThemAway) {
  for (const auto& [job, x] : {std::pair{"DiggerJob", 10.0f}, std::pair{"LifterJob", 40.0f}}) {
    SCOPED_TRACE(job);
    TearDown();
    SetUp();
    const std::string help = std::string(job) + "/Help";
    EXPECT_FALSE(find(help)->activeInHierarchy());
    ASSERT_TRUE(driveOntoPad(find(job), x));
    GameObject* panel = find(help + "/Panel");
    EXPECT_TRUE(panel->activeInHierarchy());
    for (const char* label : {"/SliderLabel", "/KnobLabel"})
      EXPECT_NE(find(help + label)->getComponent<Text>()->text, "");
    ASSERT_TRUE(find(help + "/Panel/OK")->getComponent<Button>()->click());
    frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(find(help + "/KnobLabel")->activeInHierarchy());
  }
}

TEST_F(CraneSite, BackGoesToTheModeMenu) {
  ASSERT_TRUE(find("Canvas/Back")->getComponent<Button>()->click());
  // The click only starts the change of scene; the frames let it happen before the active scene is
  // read.
  frames(2);
  EXPECT_EQ(engine->activeScene()->name(), ids::scene::GameMode);
}

// Each job's beacon stands on its pad while the truck drives, then on its
// crane's trolley once the job runs; the other job's beacon is gone.
TEST_F(CraneSite, EachBeaconStandsOnItsPadThenOnItsTrolley) {
  struct Case {
    const char *job, *beacon, *other, *pad, *trolley;
    float x;
  };
  for (const Case& c :
       {Case{"DiggerJob", "DiggerBeacon", "LifterBeacon", "DiggerPad", "digerCrane 1/Trolley", 10},
        Case{"LifterJob", "LifterBeacon", "DiggerBeacon", "LifterPad", "lifterCraneClone/Trolley", 40}}) {
    SCOPED_TRACE(c.job);
    TearDown();
    SetUp();
    auto* beacon = find(c.beacon)->getComponent<ObjectiveBeacon>();
    auto* other = find(c.other)->getComponent<ObjectiveBeacon>();
    EXPECT_EQ(beacon->target.get(), find(c.pad));
    EXPECT_EQ(other->target.get(), find(c.other == std::string("LifterBeacon") ? "LifterPad" : "DiggerPad"));
    ASSERT_TRUE(driveOntoPad(find(c.job), c.x));
    EXPECT_TRUE(beacon->standing());
    EXPECT_EQ(beacon->target.get(), find(c.trolley));
    EXPECT_FALSE(other->standing());
    EXPECT_FALSE(beacon->pointer->positions.empty());
  }
}

}  // namespace
}  // namespace dc::test
