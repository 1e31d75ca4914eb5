// The crane's parts on scenes built in code: the knob, the arm's swing and
// clips, the controls, the bucket's mud, the pipes' trolley check, the crane
// objective and the hook props. Trigger entries are the hook the physics step
// calls, given the entering collider.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "career/level_object.h"
#include "controls/code_scene.h"
#include "controls/drive_script.h"
#include "crane/check_for_trali.h"
#include "crane/crane_bucket.h"
#include "crane/crane_objective.h"
#include "crane/hook_collision.h"
#include "crane/hook_collision_script.h"
#include "crane/joy_stick.h"
#include "crane/rotation_control_script.h"
#include "crane/truck_animator.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/raycast_hit.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/core/log.h"
#include "platform/media/animation.h"
#include "platform/media/render.h"
#include "platform/scene/scene_error.h"

namespace dc::test {
namespace {

// Records the marker passed with each completion event in order, so tests can check how often the
// event fired and for which object. The pointers are not owned and are valid only while the scene
// lives.
class CompletionProbe : public Component {
 public:
  std::vector<GameObject*> heard;
  void hear(GameObject* marker) { heard.push_back(marker); }
};

class Crane : public CodeScene {
 protected:
  void SetUp() override { open(); }
  void TearDown() override {
    // The event is static and outlives the scene, while its subscribers are components of that
    // scene. It is cleared before the scene goes, or a later test could call a probe that no
    // longer exists.
    LevelObject::Objective_Complete.clear();
    CodeScene::TearDown();
  }

  CompletionProbe* probe() {
    auto* p = obj("Probe")->addComponent<CompletionProbe>();
    LevelObject::Objective_Complete.subscribe<&CompletionProbe::hear>(*p);
    return p;
  }
  // An arm part whose default clip (2 s) moves it.
  GameObject* part(const std::string& name, GameObject* parent = nullptr) {
    // The default clip must carry the name of the clip just added, because the helpers below reach
    // the state through defaultClipState and dereference it unchecked.
    GameObject* g = obj(name, parent);
    auto* a = g->addComponent<Animation>();
    a->addClip(name + "Clip", 2);
    a->defaultClip = name + "Clip";
    return g;
  }
  // A model of that name with parts 0, 1 and 2 (the swing).
  TruckAnimator* model(const std::string& name) {
    GameObject* m = obj(name);
    auto* a = m->addComponent<TruckAnimator>();
    // The push order is the part index that AnimateArms takes: Boom 0, Curl 1, Swing 2.
    for (const char* p : {"Boom", "Curl", "Swing"}) a->objects.push_back(part(p, m));
    return a;
  }
  static float clipTime(const Ref<GameObject>& g) { return defaultClipState(g.get())->time; }
  static float clipSpeed(const Ref<GameObject>& g) { return defaultClipState(g.get())->speed; }
  static void holdClip(GameObject* g, float time) {
    // Speed 0 keeps the next step from advancing the clip, so the scripts see exactly the time set
    // here.
    AnimationState* s = defaultClipState(g);
    s->speed = 0;
    s->time = time;
  }
  GameObject* box(const std::string& name, const std::string& tag, Vec3 at) {
    GameObject* g = obj(name);
    g->setTag(tag);
    g->setPosition(at);
    // The box is 2 units a side, so its faces lie 1 unit from `at`. The ray distances in the tests
    // count from those faces.
    g->addComponent<BoxCollider>()->setSize(Vec3(2));
    return g;
  }
};

// ---- the knob

class Knob : public Crane {
 protected:
  Camera* cam = nullptr;
  JoyStick* knob = nullptr;

  // Puts the knob 10 units in front of a camera at the origin, with a sphere of radius 1 as the
  // target for touches. The camera is assigned before run() so that the knob has it from its
  // start.
  void SetUp() override {
    open();
    GameObject* c = obj("CraneCamera");
    cam = c->addComponent<Camera>();
    GameObject* k = obj("Knob");
    k->setPosition(Vec3(0, 0, 10));
    k->addComponent<SphereCollider>()->setRadius(1);
    knob = k->addComponent<JoyStick>();
    knob->cameraObject = c;
    run();
  }
  // Each event gets a frame of its own, so a press and the move after it reach the knob in
  // separate updates.
  void touch(int finger, TouchPhase phase, Vec2 at) {
    engine->input().queueTouch(finger, phase, at);
    steps(1);
  }
  // Uses the knob's current position, not its rest position, so a second finger can press it while
  // it is dragged away.
  Vec2 onKnob() const { return Vec2(cam->worldToScreenPoint(knob->gameObject().position())); }
  Vec2 screenAt(Vec3 world) const { return Vec2(cam->worldToScreenPoint(world)); }
  // Displacement from the rest position in world units. GetPosition is this scaled by 2 / radius,
  // so with the radius of 3 used here an offset of 1 reads as 2/3.
  Vec3 offset() const { return knob->gameObject().position() - knob->oldPosition; }
};

TEST_F(Knob, FollowsItsFingerWithinItsRadiusAndGoesBackOnRelease) {
  touch(0, TouchPhase::Began, onKnob());
  EXPECT_EQ(knob->fingerId, 0);
  touch(0, TouchPhase::Moved, screenAt(Vec3(1, 0.5f, 10)));
  EXPECT_NEAR(offset().x, 1, 1e-3);
  EXPECT_NEAR(offset().y, 0.5f, 1e-3);
  EXPECT_NEAR(offset().z, 0, 1e-3);
  EXPECT_NEAR(knob->GetPosition().x, 2.0f / 3, 1e-3);
  // Far away: on the circle of the radius, GetPosition of length 2.
  touch(0, TouchPhase::Moved, screenAt(Vec3(-30, 40, 10)));
  EXPECT_NEAR(glm::length(offset()), knob->radius, 1e-3);
  EXPECT_NEAR(glm::length(knob->GetPosition()), 2, 1e-3);
  // The target (-30, 40) is 50 away in direction (-0.6, 0.8). At full reach GetPosition has length
  // 2, so its x is -0.6 * 2 = -1.2.
  EXPECT_NEAR(knob->GetPosition().x, -1.2f, 1e-3);
  touch(0, TouchPhase::Ended, screenAt(Vec3(-30, 40, 10)));
  EXPECT_EQ(knob->fingerId, -1);
  EXPECT_EQ(knob->gameObject().position(), knob->oldPosition);
}

TEST_F(Knob, ASecondFingerTakesItOverAndATouchElsewhereCannotDragIt) {
  touch(0, TouchPhase::Began, onKnob());
  touch(0, TouchPhase::Moved, screenAt(Vec3(1, 0, 10)));
  // The knob is now at x = 1, and the press lands there. The new finger replaces finger 0 although
  // that one was never lifted.
  touch(1, TouchPhase::Began, onKnob());
  EXPECT_EQ(knob->fingerId, 1);
  touch(0, TouchPhase::Moved, screenAt(Vec3(-2, 0, 10)));  // the first finger no longer counts
  EXPECT_NEAR(offset().x, 1, 1e-3);
  touch(0, TouchPhase::Ended, screenAt(Vec3(-2, 0, 10)));
  EXPECT_NEAR(offset().x, 1, 1e-3);
  EXPECT_EQ(knob->fingerId, 1);
  touch(1, TouchPhase::Moved, screenAt(Vec3(1, -1, 10)));
  EXPECT_NEAR(offset().y, -1, 1e-3);
  touch(1, TouchPhase::Ended, screenAt(Vec3(1, -1, 10)));
  EXPECT_EQ(knob->fingerId, -1);

  touch(2, TouchPhase::Began, screenAt(Vec3(5, 5, 10)));  // off the knob
  // Only a press on the knob claims it. A finger that went down elsewhere stays ignored when it
  // moves closer.
  touch(2, TouchPhase::Moved, screenAt(Vec3(2, 0, 10)));
  EXPECT_EQ(knob->fingerId, -1);
  EXPECT_EQ(knob->gameObject().position(), knob->oldPosition);

  knob->joystickEnabled = false;
  touch(3, TouchPhase::Began, onKnob());
  EXPECT_EQ(knob->fingerId, -1);
}

TEST_F(Crane, AKnobWithoutARadiusIsRefusedByTheScene) {
  // The process id in the name keeps test runs in parallel from overwriting each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("dc_crane_knob_" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the loader opens it.
  std::ofstream(file) << R"({"objects": [{"name": "Knob", "components": [
    {"type": "JoyStick", "fields": {"radius": 0}}]}]})";
  // A missing exception is reported with ADD_FAILURE, which does not return, so the file is still
  // removed below. The error must point at the exact field by its path in the JSON.
  try {
    engine->loader().loadSceneFile(file, "Bad", 1);
    ADD_FAILURE() << "a knob of radius 0 loaded";
  } catch (const SceneError& e) {
    EXPECT_EQ(e.where, "/objects/0/components/0/fields/radius");
    EXPECT_NE(e.why.find("above 0"), std::string::npos) << e.what();
  }
  std::filesystem::remove(file);
}

// ---- the arm

TEST_F(Crane, SwingStopsAtEachModelsLimitsAndTheLifterSwingsAtASixth) {
  struct Case {
    const char* model;
    float speed;
    int calls;
    float expected;
    Vec3 euler;  // part 2's local rotation for `expected`
  };
  // The digger turns by the full speed per call: 6 * 3 = 18, while 10 * 20 = 200 stops at 55. The
  // lifter turns by a sixth from its start at 50: 6 / 6 * 10 gives 60, 60 / 6 * 30 would give 350
  // and stops at 144, and -6 would give 47 but stays at 50.
  const Case cases[] = {
      {"digerCrane 1", 6, 3, 18, {0, 18, 0}},           {"digerCrane 1", 10, 20, 55, {0, 55, 0}},
      {"digerCrane 1", -10, 20, -55, {0, -55, 0}},      {"lifterCraneClone", 6, 10, 60, {60, 95, 86}},
      {"lifterCraneClone", 60, 30, 144, {144, 95, 86}}, {"lifterCraneClone", -6, 3, 50, {50, 95, 86}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " speed " + std::to_string(c.speed));
    open();
    TruckAnimator* a = model(c.model);
    // The lifter starts at its lower limit of 50. The comparison goes through std::string because
    // comparing two char pointers would compare addresses.
    if (c.model == std::string("lifterCraneClone")) a->horizRotate = 50;
    run();
    // No frames pass between the calls, so the swing depends on the number of calls and not on
    // elapsed time.
    for (int i = 0; i < c.calls; ++i) a->AnimateArms(TruckAnimator::kSwingPart, c.speed);
    EXPECT_NEAR(a->horizRotate, c.expected, 1e-3);
    const Quat want = quatFromEuler(c.euler);
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(a->objects[2]->localRotation(), want)), 1, 1e-5);
    EXPECT_EQ(clipSpeed(a->objects[2]), 0);  // the swing part's clip is not used
  }
}

TEST_F(Crane, ArmClipsStayWithinTheirFirstSecondAndRunAgainFromEitherEnd) {
  TruckAnimator* a = model("Excavator");  // no swing: part 2 runs its clip too
  run();
  for (int p = 0; p < 3; ++p) EXPECT_EQ(clipSpeed(a->objects[static_cast<std::size_t>(p)]), 0) << p;
  // Calls AnimateArms before each step, as a script would every frame, and checks the clip time
  // right after the call. A failed ASSERT leaves only this lambda, not the whole test.
  const auto drive = [&](float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      a->AnimateArms(2, speed);
      const float t = clipTime(a->objects[2]);
      ASSERT_GE(t, 0);
      ASSERT_LE(t, TruckAnimator::kClipRange);
      steps(1);
    }
  };
  // 60 frames at speed 3 would cover 3 s of clip, yet the time stops near 1 although the clip is 2
  // s long. The tolerance of 0.06 leaves room for one frame's advance, 3 / 60 = 0.05.
  drive(3, 60);
  EXPECT_NEAR(clipTime(a->objects[2]), 1, 0.06);
  drive(-3, 60);
  EXPECT_EQ(clipTime(a->objects[2]), 0);
  // Driving away from the end at 0 must work again: 30 frames at speed 1 give 0.5 s. Speed 0 then
  // holds the clip there.
  drive(1, 30);
  EXPECT_NEAR(clipTime(a->objects[2]), 0.5, 0.03);
  drive(0, 30);
  EXPECT_NEAR(clipTime(a->objects[2]), 0.5, 0.03);
  EXPECT_EQ(clipTime(a->objects[0]), 0);
  // Indexes past either end of the part list must be ignored; the test passes as long as both
  // calls return normally.
  a->AnimateArms(7, 1);  // no such part
  a->AnimateArms(-1, 1);
}

// ---- the controls

TEST_F(Crane, ControlsDriveThePartsOfTheSelectedModel) {
  TruckAnimator* digger = model("digerCrane 1");
  TruckAnimator* lifter = model("lifterCraneClone");
  lifter->horizRotate = 50;
  GameObject* knobObj = obj("Knob");
  auto* knob = knobObj->addComponent<JoyStick>();
  GameObject* track = obj("Track");
  GameObject* slider = obj("Slider", track);
  auto* rcs = obj("Controls")->addComponent<RotationControlScript>();
  rcs->digger = &digger->gameObject();
  rcs->lifter = &lifter->gameObject();
  rcs->joyStick = knob;
  rcs->slider = slider;
  rcs->speedOffset = 2;
  rcs->buttonIndex = 4;  // start puts it back to 1
  run();
  EXPECT_EQ(rcs->TruckAnimatorObj.get(), digger);
  EXPECT_EQ(rcs->buttonIndex, 1);

  steps(1);  // everything centred: speed 0
  EXPECT_EQ(clipSpeed(digger->objects[0]), 0);
  EXPECT_EQ(digger->horizRotate, 0);

  // With speedOffset 2 the slider's -0.25 gives part 0 a speed of -0.5, the knob's y of 1 gives
  // part 1 a speed of 2, and its x of -0.5 swings the digger by -1 in the single frame.
  slider->setLocalPosition(Vec3(0, -0.25f, 0));
  knobObj->setPosition(knob->oldPosition + Vec3(-0.75f, 1.5f, 0));  // GetPosition (-0.5, 1, 0)
  steps(1);
  EXPECT_NEAR(clipSpeed(digger->objects[0]), -0.5f, 1e-5);
  EXPECT_NEAR(clipSpeed(digger->objects[1]), 2, 1e-5);
  EXPECT_NEAR(digger->horizRotate, -1, 1e-5);

  rcs->SelectDigger(false);
  EXPECT_TRUE(Log::contains("selecting lifter"));
  knobObj->setPosition(knob->oldPosition + Vec3(3, 0, 0));  // GetPosition x 2: speed 4
  // Speed 4 at a sixth for 3 frames is 4 / 6 * 3 = 2, taking the lifter from 50 to 52. The digger
  // must keep its angle, since only the selected model is driven.
  steps(3);
  EXPECT_NEAR(lifter->horizRotate, 52, 1e-4);
  EXPECT_NEAR(digger->horizRotate, -1, 1e-5);

  rcs->SelectDigger(true);
  EXPECT_TRUE(Log::contains("selecting digger"));
  EXPECT_EQ(rcs->TruckAnimatorObj.get(), digger);

  rcs->setCrane(nullptr);  // without an animator the controls do nothing
  steps(2);
  EXPECT_NEAR(digger->horizRotate, -1, 1e-5);
}

// ---- the bucket

class Bucket : public Crane {
 protected:
  GameObject* arm = nullptr;
  GameObject* bucket = nullptr;
  GameObject* mud = nullptr;
  CraneBucket* b = nullptr;
  CraneObjective* objective = nullptr;

  // Builds the scene but does not run it, so each test can add its heaps and trolley first and
  // then call run().
  void SetUp() override {
    open();
    arm = part("Arm");
    bucket = part("Bucket", arm);
    bucket->setLayer(layers::IgnoreRaycast);
    bucket->addComponent<BoxCollider>()->setIsTrigger(true);
    // The mud starts inactive and must bear the name the bucket looks up at start; a filled bucket
    // shows it.
    mud = obj(CraneBucket::kMudChild, bucket, false);
    b = bucket->addComponent<CraneBucket>();
    objective = obj("Job")->addComponent<CraneObjective>();
    b->craneObjective = objective;
  }
  // Holds the two clips at these times for a frame.
  void frame(float armTime, float bucketTime) {
    holdClip(arm, armTime);
    holdClip(bucket, bucketTime);
    steps(1);
  }
};

TEST_F(Bucket, ScoopsByRayOnlyRunningBackwardsOnceAndUnloadsOnTheTrolley) {
  b->arrMudBool = {true, true, false, false, false};  // cleared at start
  // The unrotated bucket looks along -z, where both heaps stand in line. The trolley is on the
  // opposite side and comes into view once the bucket is turned by 180 degrees.
  GameObject* heap = box("Heap", "MudMud", Vec3(0, 0, -5));
  GameObject* heap2 = box("Heap2", "MudMud", Vec3(0, 0, -10));
  GameObject* trolley = box("Trolley", "trali", Vec3(0, 0, 6));
  CompletionProbe* heard = probe();
  run();
  EXPECT_EQ(b->mudObjectBucket.get(), mud);

  // Sets the starting time of 0.2, so that the 0.6 of the next frame counts as forwards.
  frame(0, 0.2f);
  frame(0, 0.6f);  // running forwards: no look
  EXPECT_TRUE(heap->activeSelf());
  EXPECT_FALSE(Log::contains("hit object:"));

  frame(0, 0.5f);
  EXPECT_TRUE(b->arm2enable);
  EXPECT_TRUE(Log::contains("hit object:Heap"));
  EXPECT_TRUE(Log::contains(
      "Mud Collided =============================================================== 11 False True False"));
  EXPECT_FALSE(heap->activeSelf());
  EXPECT_TRUE(mud->activeSelf());
  EXPECT_TRUE(b->isMudLoaded);
  // The values preset before the run are gone, and the first scoop sets just the first slot.
  EXPECT_EQ(b->arrMudBool, (std::array<bool, 5>{true, false, false, false, false}));

  frame(0, 0.4f);  // the second heap is behind the first: a loaded bucket leaves it
  EXPECT_TRUE(Log::contains("hit object:Heap2"));
  EXPECT_TRUE(heap2->activeSelf());
  EXPECT_EQ(b->arrMudBool[1], false);

  bucket->setLocalEulerAngles(Vec3(0, 180, 0));  // now facing the trolley
  frame(0, 0.3f);
  EXPECT_TRUE(Log::contains("Mud Unloaded"));
  EXPECT_FALSE(mud->activeSelf());
  EXPECT_FALSE(b->isMudLoaded);
  EXPECT_FALSE(b->arm2enable);
  ASSERT_EQ(heard->heard.size(), 1u);
  // The event carries the object of the bucket's objective, not the bucket or the trolley.
  EXPECT_EQ(heard->heard[0], &objective->gameObject());

  frame(0, 0.2f);  // still tipping over the trolley: the same unloading
  EXPECT_EQ(heard->heard.size(), 1u);
  EXPECT_EQ(Log::count("Mud Unloaded"), 1);

  // At 90 degrees the ray meets neither heap nor trolley, which ends the current unloading. The
  // next sight of the trolley then completes the objective again even though the bucket is empty.
  bucket->setLocalEulerAngles(Vec3(0, 90, 0));  // away, and back empty: a new unloading
  frame(0, 0.1f);
  bucket->setLocalEulerAngles(Vec3(0, 180, 0));
  frame(0, 0.05f);
  EXPECT_EQ(heard->heard.size(), 2u);
  EXPECT_EQ(Log::count("Mud Unloaded"), 2);
  EXPECT_TRUE(trolley->activeSelf());
}

TEST_F(Bucket, ScoopsThroughItsTriggerOnlyWithTheArmGoingDownAndTheBucketPastAFifth) {
  struct Case {
    float armFrom, armTo, bucketTime;
    bool loaded, tagged;
    bool scoops;
  };
  const Case cases[] = {
      {0.8f, 0.6f, 0.5f, false, true, true},    // arm going down, bucket past 0.2 s
      {0.6f, 0.8f, 0.5f, false, true, false},   // arm going up
      {0.8f, 0.6f, 0.1f, false, true, false},   // bucket not past 0.2 s
      {0.8f, 0.6f, 0.5f, true, true, false},    // already loaded
      {0.8f, 0.6f, 0.5f, false, false, false},  // not a heap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.armFrom << "->" << c.armTo << " bucket " << c.bucketTime << " loaded "
                                    << c.loaded << " tagged " << c.tagged);
    // Rebuilds the scene for each case. The last case expects no "Mud Collided" line, which also
    // requires that the log no longer holds those of earlier cases.
    SetUp();
    // The heap stands 50 units to the side, away from the bucket and its ray, so the only contact
    // is the trigger call made by hand below.
    GameObject* heap = box("Heap", c.tagged ? "MudMud" : "Untagged", Vec3(50, 0, 0));
    run();
    frame(c.armFrom, c.bucketTime);
    // The bucket's time is the same in both frames, so it does not run backwards and the ray scoop
    // stays out of the way. Only the arm's direction changes.
    frame(c.armTo, c.bucketTime);
    b->isMudLoaded = c.loaded;
    b->onTriggerEnter(*heap->getComponent<Collider>());
    EXPECT_TRUE(Log::contains("OnTrigger crane bucket"));
    // The collision line is logged for any tagged heap, even when the scoop itself is refused.
    EXPECT_EQ(Log::contains("Mud Collided"), c.tagged);
    EXPECT_EQ(!heap->activeSelf(), c.scoops);
    EXPECT_EQ(mud->activeSelf(), c.scoops);
    EXPECT_EQ(b->arrMudBool[0], c.scoops);
  }
}

// ---- the pipes

TEST_F(Crane, PipesFindTheTrolleyWithinReachOnceAndSwitchTheCheckOff) {
  GameObject* trolley = box("Trolley", "trali", Vec3(0, -12, 0));
  GameObject* pipes = obj("Pipes", nullptr, false);
  GameObject* load = obj("Load");
  auto* check = load->addComponent<CheckForTrali>();
  check->rayOrigin = load;
  check->destPipes = pipes;
  auto* objective = obj("Job")->addComponent<CraneObjective>();
  check->craneObjective = objective;
  CompletionProbe* heard = probe();
  run(2);
  EXPECT_FALSE(pipes->activeSelf());  // 11 below: out of reach
  // The trolley's top is now 8 below the origin of the ray, within reach; at -12 it was 11 below.
  trolley->setPosition(Vec3(0, -9, 0));
  // More than one step is run to show that the find fires once: the load that carries the check is
  // switched off with it.
  steps(3);
  EXPECT_TRUE(Log::contains("Ray hitting:Trolley"));
  EXPECT_TRUE(pipes->activeSelf());
  EXPECT_FALSE(load->activeSelf());
  EXPECT_EQ(heard->heard.size(), 1u);
}

// ---- the objective

TEST_F(Crane, ObjectivePutsTheTruckAwayAndHandsTheChosenModelToTheControls) {
  for (const bool diggerJob : {true, false}) {
    SCOPED_TRACE(diggerJob ? "digger" : "lifter");
    open();
    TruckAnimator* digger = model("digerCrane 1");
    TruckAnimator* lifter = model("lifterCraneClone");
    GameObject* truck = obj("Truck");
    GameObject* drive = obj("DriveHud");
    GameObject* craneHud = obj("CraneHud", nullptr, false);
    auto* rcs = obj("Controls")->addComponent<RotationControlScript>();
    // The job starts inactive so that run() does not start the objective. The controls can then be
    // checked without a model before the job is activated.
    GameObject* job = obj("Job", nullptr, false);
    auto* o = job->addComponent<CraneObjective>();
    o->snowTruck = truck;
    o->rcs = rcs;
    o->isdiggerCrane = diggerJob;
    o->digger = &digger->gameObject();
    o->lifter = &lifter->gameObject();
    o->oldControls = drive;
    o->craneControls = craneHud;
    run();
    EXPECT_EQ(rcs->TruckAnimatorObj.get(), nullptr);  // no model given yet
    job->setActive(true);
    steps(1);
    EXPECT_FALSE(truck->activeSelf());
    EXPECT_FALSE(drive->activeSelf());
    EXPECT_TRUE(craneHud->activeSelf());
    EXPECT_EQ(digger->gameObject().activeSelf(), diggerJob);
    EXPECT_EQ(lifter->gameObject().activeSelf(), !diggerJob);
    TruckAnimator* chosen = diggerJob ? digger : lifter;
    EXPECT_EQ(rcs->TruckAnimatorObj.get(), chosen);
    // The test never fills the controls' model fields itself, so the chosen one must have come
    // from the objective.
    EXPECT_EQ((diggerJob ? rcs->digger : rcs->lifter).get(), &chosen->gameObject());
    EXPECT_TRUE(Log::contains("registring Crane instance id:"));
    // The base class's start message must be absent: the crane objective starts without running
    // LevelObject's own start.
    EXPECT_FALSE(Log::contains("LevelObject Start() called"));
  }
}

// ---- the hook props

TEST_F(Crane, HookMovesItsHolderAndTheBarrelFindsTheTruckAboveTheHook) {
  GameObject* truck = obj("Truck");
  auto* ds = truck->addComponent<DriveScript>();
  GameObject* g = truck;
  // Builds the chain Truck, Boom, Arm, Cable, Holder, and leaves g at the holder, the hook's
  // direct parent.
  for (const char* n : {"Boom", "Arm", "Cable", "Holder"}) g = obj(n, g);
  GameObject* hook = obj("Hook", g);
  hook->setTag("hook");
  hook->addComponent<BoxCollider>()->setIsTrigger(true);
  GameObject* barrelParent = obj("Yard");
  GameObject* barrel = obj("Barrel", barrelParent);
  barrel->setPosition(Vec3(100, 0, 0));
  auto* latch = barrel->addComponent<HookCollision>();
  auto* oil = barrel->addComponent<HookCollisionScript>();
  run();

  oil->onTriggerEnter(*hook->getComponent<Collider>());
  EXPECT_EQ(oil->dsObj.get(), ds);
  EXPECT_TRUE(Log::contains("OIL BARREL OnTriggerEnter hook   Hook"));
  // This hook hangs directly under the truck. Its parent has a DriveScript, yet nothing is found,
  // so the lookup depends on the hook's depth and not just on having the truck above it.
  GameObject* shortHook = obj("ShortHook", truck);
  shortHook->setTag("hook");
  // Clears the earlier result so that a failed lookup cannot pass or fail because of a leftover
  // value.
  oil->dsObj = nullptr;
  oil->onTriggerEnter(*shortHook->addComponent<BoxCollider>());
  EXPECT_EQ(oil->dsObj.get(), nullptr);
  EXPECT_TRUE(Log::contains("OIL BARREL OnTriggerEnter ============================ NOT ColLided"));

  latch->onTriggerEnter(*hook->getComponent<Collider>());
  EXPECT_TRUE(Log::contains("hook hit"));
  // The holder, not the hook alone, moves under the barrel's parent, so the hook leaves the
  // truck's chain together with its holder.
  EXPECT_EQ(g->parent(), barrelParent);
}

// A hook resting on the barrel is told as it starts staying, not every step;
// after it leaves, the next stay is told again.
TEST_F(Crane, ABarrelTellsAStayingHookOnce) {
  GameObject* hook = obj("Hook");
  hook->setTag("hook");
  auto* oil = obj("Barrel")->addComponent<HookCollisionScript>();
  run();
  Collision c;
  c.gameObject = hook;
  for (int round = 1; round <= 2; ++round) {
    for (int step = 0; step < 5; ++step) oil->onCollisionStay(c);
    // The count is cumulative over both rounds: five stay calls add one line per round, giving 1
    // and then 2. The exit call resets the flag that holds back the repeats.
    EXPECT_EQ(Log::count("OIL BARREL OnCollisionStay hook   Hook"), round);
    EXPECT_TRUE(oil->isCollidedWithHook);
    oil->onCollisionExit(c);
    EXPECT_FALSE(oil->isCollidedWithHook);
  }
}

}  // namespace
}  // namespace dc::test
