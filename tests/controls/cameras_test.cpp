// The camera switchers and toggles, the follow camera, the look-at pointer
// and the ground-triggered turn of a camera target, on scenes built in code.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controls/camera_change_for_heli.h"
#include "controls/camera_switcher.h"
#include "controls/camera_switcher1.h"
#include "controls/code_scene.h"
#include "controls/dialog_button.h"
#include "controls/lookat.h"
#include "controls/reverse_cam.h"
#include "controls/rotate_camera_target.h"
#include "controls/smooth_follow_c_sharp.h"
#include "platform/bodies/box_collider.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/vehicles/minimap_item.h"
#include "state/career_task.h"

namespace dc::test {
namespace {

// Builds small scenes in code and checks which camera is active, or where a transform ends up,
// after a known number of frames. The shared fixture opens an engine before each test and adds
// helpers for camera lists and logged indices; the fixtures derived from it add a build() for the
// component they exercise. A test adds objects and sets fields while the scene is pending, then
// calls run(), which starts the scene and steps one frame. Table-driven tests call open() again
// for each case, which replaces the engine and clears the log, so object pointers from the
// previous case must not be reused.
constexpr double kDt = 1.0 / 60;

class CameraScene : public CodeScene {
 protected:
  void SetUp() override { open(); }
  // CareerTask::done is static and outlives the engine, so a test that sets it would otherwise
  // change how later tests in the same process behave.
  void TearDown() override {
    CodeScene::TearDown();
    CareerTask::done = false;
  }
  // Hides the base class's obj(), so the second argument here is the active flag and not a parent.
  GameObject* obj(const std::string& name, bool active = true) { return CodeScene::obj(name, nullptr, active); }
  // Passing -1 as activeOne matches no index and leaves every camera hidden.
  std::vector<GameObject*> cameras(int n, int activeOne) {
    std::vector<GameObject*> out;
    for (int i = 0; i < n; ++i) out.push_back(obj("Cam" + std::to_string(i), i == activeOne));
    return out;
  }
  static std::vector<Ref<GameObject>> refs(const std::vector<GameObject*>& v) { return {v.begin(), v.end()}; }
  static std::vector<bool> shown(const std::vector<GameObject*>& v) {
    std::vector<bool> out;
    for (const GameObject* g : v) out.push_back(g->activeSelf());
    return out;
  }
  // The indices written after a prefix in the log, in order.
  static std::vector<int> loggedAfter(const std::string& prefix) {
    std::vector<int> out;
    // rfind with position 0 matches only at the start of the line. The rest must begin with a
    // number, because std::stoi throws otherwise.
    for (const LogLine& l : Log::lines())
      if (l.text.rfind(prefix, 0) == 0) out.push_back(std::stoi(l.text.substr(prefix.size())));
    return out;
  }
};

// ---- switchers and toggles ---------------------------------------------------------------

TEST_F(CameraScene, SwitcherCyclesOnEachClickOfItsButton) {
  const auto cams = cameras(3, 0);
  GameObject* g = obj("View Button");
  auto* button = g->addComponent<DialogButton>();
  auto* switcher = g->addComponent<CameraSwitcher>();
  switcher->cameras = refs(cams);
  run();

  // Three clicks go once round the cameras; the fourth shows that the cycle carries on from the
  // wrapped index.
  const std::vector<std::vector<bool>> expected = {
      {false, true, false}, {false, false, true}, {true, false, false}, {false, true, false}};
  for (const auto& want : expected) {
    button->TouchDown_Click_Event.invoke(g);
    EXPECT_EQ(shown(cams), want);
  }
  // The index is logged before it wraps.
  EXPECT_EQ(loggedAfter("CurrentIndexCamera"), (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(Log::count("Camera Switcher Hit, cameras.length:3"), 4);
  // Four clicks over three cameras: the third logs 3 and wraps to 0, so the fourth leaves the
  // index at 1.
  EXPECT_EQ(switcher->currentIndex, 1);
}

TEST_F(CameraScene, SwitcherWithoutCamerasOnlyLogs) {
  auto* switcher = obj("Switcher")->addComponent<CameraSwitcher>();
  run();
  // An empty list must leave the index alone, and the sender may be null.
  switcher->switchCamera(nullptr);
  switcher->switchCamera(nullptr);
  EXPECT_EQ(switcher->currentIndex, 0);
  EXPECT_EQ(Log::count("Camera Switcher Hit, cameras.length:0"), 2);
}

TEST_F(CameraScene, SceneButtonSwitcherCyclesAndWrapsToCameraZero) {
  struct Case {
    int count;
    int activeAtStart;  // -1: none
    std::vector<std::vector<bool>> afterEachCall;
    // Unlike CameraSwitcher, this one logs the index after wrapping, so the third call of three
    // cameras logs 0 and not 3.
    std::vector<int> loggedIndices;
  } cases[] = {
      {3, 0, {{false, true, false}, {false, false, true}, {true, false, false}, {false, true, false}}, {1, 2, 0, 1}},
      // One camera: every call shows camera 0 and hides nothing.
      {1, -1, {{true}, {true}, {true}}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Reopening clears the log, so the logged indices compared below belong to this case alone.
    open();
    const auto cams = cameras(c.count, c.activeAtStart);
    auto* switcher = obj("Switcher")->addComponent<CameraSwitcher1>();
    switcher->cameras = refs(cams);
    // 5 is out of range for both lists, so a start that failed to reset it would show up at once.
    switcher->currentIndex = 5;  // set again when it starts
    run();
    EXPECT_EQ(switcher->currentIndex, 0);
    EXPECT_FALSE(switcher->FirstTime);
    for (const auto& want : c.afterEachCall) {
      // The method is reached by its name as a message; the result 1 shows that one receiver
      // answered, so a renamed method fails here.
      ASSERT_EQ(switcher->gameObject().sendMessage("CameraSwitch"), 1);
      EXPECT_EQ(shown(cams), want);
    }
    EXPECT_EQ(loggedAfter("Current_Index"), c.loggedIndices);
    // The flag is false after the start and turns true only in the case with more than one camera.
    EXPECT_EQ(switcher->FirstTime, c.count > 1);
  }
}

TEST_F(CameraScene, OutsideAndCabViewsToggle) {
  struct Case {
    bool outsideAtStart;
    // The dashboard, reverse and mirror cameras go together, opposite to the outside one.
    std::array<bool, 4> afterFirstCall;  // outside, dashboard, reverse, side mirror
  } cases[] = {{true, {false, true, true, true}}, {false, {true, false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outsideAtStart);
    open();
    std::array<GameObject*, 4> cams = {obj("Outside", c.outsideAtStart), obj("Dash", !c.outsideAtStart),
                                       obj("Reverse", !c.outsideAtStart), obj("Mirror", !c.outsideAtStart)};
    auto* toggle = obj("Toggle")->addComponent<ReverseCam>();
    toggle->outsideCam = cams[0];
    toggle->dashboardCam = cams[1];
    toggle->reverseCam = cams[2];
    toggle->sideMirrorCam = cams[3];
    run();
    const auto state = [&] {
      return std::array<bool, 4>{cams[0]->activeSelf(), cams[1]->activeSelf(), cams[2]->activeSelf(),
                                 cams[3]->activeSelf()};
    };
    toggle->SwitchCamera();
    EXPECT_EQ(state(), c.afterFirstCall);
    toggle->SwitchCamera();
    // The second call undoes the first: from {false, true, ...} the outside camera is shown again
    // and the dashboard hidden.
    EXPECT_EQ(state()[0], !c.afterFirstCall[0]);
    EXPECT_EQ(state()[1], c.afterFirstCall[0]);
  }
}

TEST_F(CameraScene, HelicopterTogglesMainAndSideCamera) {
  GameObject* main = obj("Main");
  GameObject* side = obj("Side", false);
  auto* toggle = obj("Toggle")->addComponent<CameraChangeForHeli>();
  toggle->mainCam = main;
  toggle->sideCam = side;
  run();
  // The third row equals the first, so the toggle has no state beyond which camera is shown.
  const std::vector<std::pair<bool, bool>> expected = {{false, true}, {true, false}, {false, true}};
  for (const auto& [mainShown, sideShown] : expected) {
    toggle->SwitchCamera();
    EXPECT_EQ(main->activeSelf(), mainShown);
    EXPECT_EQ(side->activeSelf(), sideShown);
  }
}

// ---- follow camera -------------------------------------------------------------------------

struct FollowTest : CameraScene {
  GameObject* cam = nullptr;
  SmoothFollowCSharp* follow = nullptr;

  // Call after open() and before run(): the camera joins the pending scene, and its fields can
  // still be set before the first frame.
  void build() {
    cam = obj("Follow Camera");
    cam->setPosition(Vec3(3, 8, -15));
    follow = cam->addComponent<SmoothFollowCSharp>();
  }
  // The follow camera finds its target by this tag, so no test has to assign it.
  GameObject* truck(Vec3 at, float yaw) {
    GameObject* t = obj("Truck Cam Target");
    t->setTag("Garbage_Cam");
    t->setPosition(at);
    t->setEulerAngles(Vec3(0, yaw, 0));
    return t;
  }
};

TEST_F(FollowTest, SettlesBehindTheTargetAndLooksAtIt) {
  struct Case {
    float yaw;
    Vec3 behind;  // unit direction from the target to the camera, flat
  } cases[] = {{0, {0, 0, -1}}, {90, {-1, 0, 0}}, {180, {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    open();
    build();
    const Vec3 at(10, 1, 20);
    GameObject* t = truck(at, c.yaw);
    run();
    EXPECT_EQ(follow->target.get(), t);
    EXPECT_EQ(follow->tempObj.get(), t);
    // 1200 frames, or 20 seconds, let the damping die out so that the tolerances below can be
    // tight.
    steps(60 * 20);

    const Vec3 p = cam->position();
    const Vec3 flat(p.x - at.x, 0, p.z - at.z);
    EXPECT_NEAR(glm::length(flat), follow->distance, 1e-3f);
    // Both vectors have unit length, so a dot product of 1 means the same direction. At yaw 90 the
    // target faces +x and the camera must sit toward -x.
    EXPECT_NEAR(glm::dot(glm::normalize(flat), c.behind), 1, 1e-4f);
    // The 0.05 lift before each damping step leaves it above the wanted height.
    const float f = follow->heightDamping * static_cast<float>(kDt);
    EXPECT_NEAR(p.y, at.y + follow->height + 0.05f * (1 - f) / f, 1e-2f);
    EXPECT_NEAR(glm::dot(cam->forward(), glm::normalize(at - p)), 1, 1e-5f);
  }
}

TEST_F(FollowTest, TurnsTowardTheTargetsYawByTheShortestWay) {
  build();
  // Only one frame runs, so the yaw is caught on its way. The short way is 20 degrees and the long
  // one 340; a turn the wrong way would give something like 349, which fails the check.
  cam->setEulerAngles(Vec3(0, 350, 0));
  truck(Vec3(0), 10);
  run();
  // From 350 toward 10 the short way is up through 360, never down through 180.
  const float yaw = cam->eulerAngles().y;
  EXPECT_TRUE(yaw > 350 || yaw < 10) << yaw;
}

TEST_F(FollowTest, WithoutTheTaggedTargetTheCameraStays) {
  build();
  GameObject* t = truck(Vec3(0), 0);
  // Without the tag the lookup finds nothing, though the object itself is there and active.
  t->setTag("Untagged");
  const Quat turned = cam->rotation();
  run();
  steps(30);
  EXPECT_EQ(cam->position(), Vec3(3, 8, -15));
  EXPECT_EQ(cam->rotation(), turned);
  EXPECT_FALSE(follow->target);

  // A target that goes away mid-run leaves the camera where it got to.
  t->setTag("Garbage_Cam");
  // The tag was given back after the start, so the camera must still be looking for a target on
  // later frames.
  steps(10);
  const Vec3 reached = cam->position();
  t->setActive(false);
  steps(10);
  EXPECT_EQ(cam->position(), reached);
}

// ---- the vehicles' follow cameras, as their prefabs place them ----------------------------

// What a prefab sets on its follow camera: the fields of its SmoothFollowCSharp,
// its Camera's field of view, and where the tagged target sits on the vehicle.
struct FollowRig {
  // These defaults stand for whatever field the prefab leaves out.
  float distance = 6, height = 2.5f, fieldOfView = 60;
  Vec3 target{0};
};

// Walks the prefab tree and fills the rig; returns whether the tagged target was found. The
// argument `at` is the parent's summed position. Local positions are added up without rotation or
// scale.
bool readRig(const nlohmann::json& o, const Vec3& at, FollowRig& rig) {
  const Vec3 here = at + (o.contains("position") ? Vec3(o["position"][0].get<float>(), o["position"][1].get<float>(),
                                                        o["position"][2].get<float>())
                                                 : Vec3(0));
  if (o.value("tag", "") == "Garbage_Cam") rig.target = here;
  for (const auto& c : o.value("components", nlohmann::json::array())) {
    const nlohmann::json f = c.value("fields", nlohmann::json::object());
    if (c["type"] == "SmoothFollowCSharp") {
      rig.distance = f.value("distance", rig.distance);
      rig.height = f.value("height", rig.height);
    }
    // Only the camera tagged MainCamera counts, since a prefab may hold others with their own
    // field of view.
    if (c["type"] == "Camera" && o.value("tag", "") == "MainCamera") rig.fieldOfView = f.value("fieldOfView", 60.0f);
  }
  bool found = false;
  // The recursive call stands before `|| found`, so it runs for every child. The other way round,
  // the search would stop at the target and miss camera fields in later siblings.
  for (const auto& child : o.value("children", nlohmann::json::array())) found = readRig(child, here, rig) || found;
  return found || o.value("tag", "") == "Garbage_Cam";
}

// Settled behind a truck 8 m long and 3.6 m tall driving straight north,
// each vehicle's follow camera shows the truck, the road 30 m ahead over its
// roof, and leaves most of the view to the road.
TEST_F(FollowTest, EachVehicleCameraShowsTheVehicleAndTheRoadAhead) {
  constexpr float kLength = 8, kHeight = 3.6f;
  struct Screen {
    int w, h;
  };
  for (const char* prefab : {"DrumTruck", "BucketTruck", "TowTruck", "Tug", "CarTruck", "DriveTruck", "Tanker"}) {
    std::ifstream in(std::string(DUSTCART_ASSETS_DIR) + "/prefabs/" + prefab + ".json");
    ASSERT_TRUE(in) << prefab;
    FollowRig rig;
    ASSERT_TRUE(readRig(nlohmann::json::parse(in), Vec3(0), rig)) << prefab;
    // The tanker pulls its tank behind the cab: its body is longer.
    const float length = std::string(prefab) == "Tanker" ? 2 * kLength : kLength;
    for (const Screen size : {Screen{1280, 720}, Screen{1024, 768}}) {
      SCOPED_TRACE(std::string(prefab) + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
      open(screen(size.w, size.h));
      build();
      follow->distance = rig.distance;
      follow->height = rig.height;
      auto* camera = cam->addComponent<Camera>();
      camera->fieldOfView = rig.fieldOfView;
      // The vehicle's origin is at the world's zero and it faces +z, so the points below are in
      // its own coordinates.
      truck(rig.target, 0);
      run();
      seconds(10);
      const auto onScreen = [&](const Vec3& p) {
        // z is the distance in front of the camera. Without that check a point behind it could
        // still project to coordinates within the screen.
        const Vec3 s = camera->worldToScreenPoint(p);
        return s.z > 0 && s.x >= 0 && s.x <= size.w && s.y >= 0 && s.y <= size.h;
      };
      // For a length of 8 the rear is at z = -4, the front edge of the roof at z = 4 and the road
      // point at z = 34; for the tanker's 16 they are -8, 8 and 38.
      const Vec3 rear(0, 0, -length / 2), roof(0, kHeight, length / 2), ahead(0, 0, length / 2 + 30);
      EXPECT_TRUE(onScreen(rear) && onScreen(roof)) << "the vehicle";
      EXPECT_TRUE(onScreen(ahead)) << "the road 30 m ahead";
      // Screen y grows upward, so the larger value is the higher point on the screen.
      EXPECT_GT(camera->worldToScreenPoint(ahead).y, camera->worldToScreenPoint(roof).y) << "seen over the roof";
      const float span = camera->worldToScreenPoint(roof).y - camera->worldToScreenPoint(rear).y;
      // The limit is 288 pixels on the 720 high screen and 307.2 on the 768 high one.
      EXPECT_LT(span, 0.4f * size.h) << "the vehicle leaves the view to the road";
    }
  }
}

// ---- look-at pointer -----------------------------------------------------------------------

struct LookAtTest : CameraScene {
  GameObject* pointer = nullptr;
  LOOKAT* look = nullptr;

  void build() {
    pointer = obj("Pointer");
    pointer->setPosition(Vec3(0, 2, 0));
    look = pointer->addComponent<LOOKAT>();
  }
  // The MinimapItem component is what makes an object a candidate for the pointer; its name is
  // only checked by the tests.
  GameObject* item(const std::string& name, Vec3 at) {
    GameObject* g = obj(name);
    g->setPosition(at);
    g->addComponent<MinimapItem>();
    return g;
  }
};

TEST_F(LookAtTest, TurnsOnlyAboutTheVerticalTowardTheMapTarget) {
  build();
  // The target is 28 above the pointer, so a plain look-at would tilt it. Forward must stay level
  // along +x and up must stay vertical.
  GameObject* target = item("Drum", Vec3(10, 30, 0));
  run();
  EXPECT_EQ(look->target.get(), target);
  EXPECT_NEAR(glm::dot(pointer->forward(), Vec3(1, 0, 0)), 1, 1e-5f);
  EXPECT_NEAR(glm::dot(pointer->up(), Vec3(0, 1, 0)), 1, 1e-5f);

  // The first item goes: the next one becomes the target.
  target->setActive(false);
  GameObject* next = item("Yard", Vec3(0, -5, -10));
  steps(1);
  EXPECT_EQ(look->target.get(), next);
  EXPECT_NEAR(glm::dot(pointer->forward(), Vec3(0, 0, -1)), 1, 1e-5f);
}

TEST_F(LookAtTest, KeepsItsTargetWhileTheCareerTaskIsDone) {
  build();
  GameObject* kept = obj("Kept");
  kept->setPosition(Vec3(-10, 0, 0));
  item("Drum", Vec3(10, 0, 0));
  look->target = kept;
  // With the task done, a target that is already set wins over the map item, which lies in the
  // opposite direction.
  CareerTask::done = true;
  run();
  EXPECT_EQ(look->target.get(), kept);
  EXPECT_NEAR(glm::dot(pointer->forward(), Vec3(-1, 0, 0)), 1, 1e-5f);

  // Once the kept target is gone the map target is looked up again, and
  // looked at from the next frame.
  GameObject::destroy(kept);
  steps(2);
  ASSERT_TRUE(look->target);
  EXPECT_EQ(look->target->name(), "Drum");
  steps(1);
  EXPECT_NEAR(glm::dot(pointer->forward(), Vec3(1, 0, 0)), 1, 1e-5f);
}

TEST_F(LookAtTest, WithNoMapTargetItKeepsItsOrientation) {
  build();
  pointer->setEulerAngles(Vec3(0, 45, 0));
  const Quat before = pointer->rotation();
  run();
  steps(3);
  EXPECT_FALSE(look->target);
  // Exact equality is intended: without a target the rotation is not written at all.
  EXPECT_EQ(pointer->rotation(), before);
}

// ---- ground-triggered camera target turn ---------------------------------------------------

struct RotateTargetTest : CameraScene {
  GameObject* vehicle = nullptr;
  GameObject* cameraTarget = nullptr;
  RotateCameraTarget* rotate = nullptr;

  // Two ground slabs side by side: x < 0 and x > 0.
  void build(const std::vector<std::string>& names, const std::vector<std::string>& tags) {
    // Each slab is 100 wide and centred 50 from the middle, so they meet at x = 0 and reach out to
    // x = 100 either way. Their tops are at y = -0.5, below the vehicle at y = 2.
    ground("Bridge", "Overpass", Vec3(-50, -1, 0));
    ground("Road", "Street", Vec3(50, -1, 0));
    vehicle = obj("Truck");
    vehicle->setPosition(Vec3(-50, 2, 0));
    cameraTarget = obj("Camera Target");
    // Starting from 30 and not 0 shows that the turn is added to the present yaw and later taken
    // back.
    cameraTarget->setEulerAngles(Vec3(0, 30, 0));
    rotate = vehicle->addComponent<RotateCameraTarget>();
    rotate->cameraTarget = cameraTarget;
    rotate->rotateAngle = 90;
    rotate->names = names;
    rotate->tags = tags;
  }
  void ground(const std::string& name, const std::string& tag, Vec3 at) {
    GameObject* g = obj(name);
    g->setTag(tag);
    g->setPosition(at);
    g->addComponent<BoxCollider>()->setSize(Vec3(100, 1, 100));
  }
  float targetYaw() const { return cameraTarget->eulerAngles().y; }
};

TEST_F(RotateTargetTest, TurnsOnceOverChosenGroundAndBackOverOther) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    Names names, tags;
    bool turnedOverBridge;
  } cases[] = {
      {"names", {"Bridge"}, {}, true},
      {"tags", {}, {"Overpass"}, true},
      {"both lists, both match", {"Bridge"}, {"Overpass"}, true},
      {"neither list", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    build(c.names, c.tags);
    run();
    steps(5);
    EXPECT_EQ(rotate->rotated, c.turnedOverBridge);
    // 30 + 90 = 120. Six frames have run over the bridge by now, so a turn repeated each frame
    // would have gone past it.
    EXPECT_NEAR(targetYaw(), c.turnedOverBridge ? 120 : 30, 1e-3f);
    // One log line for all those frames: `rotated` guards against turning again.
    EXPECT_EQ(Log::count("rotateCameraTarget"), c.turnedOverBridge ? 1 : 0);
    ASSERT_TRUE(rotate->hit.gameObject());
    EXPECT_EQ(rotate->hit.gameObject()->name(), "Bridge");

    vehicle->setPosition(Vec3(50, 2, 0));
    steps(5);
    EXPECT_FALSE(rotate->rotated);
    EXPECT_NEAR(targetYaw(), 30, 1e-3f);
    // The return is logged only if there was a turn to undo, hence 0 for the case with neither
    // list.
    EXPECT_EQ(Log::count("normalCameraTarget"), c.turnedOverBridge ? 1 : 0);
  }
}

TEST_F(RotateTargetTest, NameMatchWithoutTagMatchTurnsAndReturnsInOneFrame) {
  // The bridge matches by name but its tag is Overpass, not Street: the name list turns the target
  // and the tag list turns it back before the frame ends.
  build({"Bridge"}, {"Street"});
  run();
  EXPECT_EQ(Log::count("rotateCameraTarget"), 1);
  EXPECT_EQ(Log::count("normalCameraTarget"), 1);
  EXPECT_FALSE(rotate->rotated);
  EXPECT_NEAR(targetYaw(), 30, 1e-3f);
}

TEST_F(RotateTargetTest, NothingBelowChangesNothing) {
  build({"Bridge"}, {});
  // The slabs end at x = 100, so at 500 there is no ground to hit.
  vehicle->setPosition(Vec3(500, 2, 0));
  run();
  steps(3);
  EXPECT_FALSE(rotate->rotated);
  EXPECT_FALSE(rotate->hit.gameObject());
  // Both messages, rotateCameraTarget and normalCameraTarget, contain this text, so one check
  // rules out both.
  EXPECT_FALSE(Log::contains("CameraTarget"));
}

}  // namespace
}  // namespace dc::test
