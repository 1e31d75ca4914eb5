// Free mode's own parts as a player meets them in the shipped scene: the
// helicopter's HUD comes out when it is first taken; the trucks' cab-view
// button cycles to the driver's view and back; the pointer over the cab
// turns to the job; the follow camera swings while a truck is on a bridge;
// the hold button stops and restarts game time.
#include <gtest/gtest.h>

#include <string>

#include "controls/rotate_camera_target.h"
#include "freemode/first_person.h"
#include "freemode/free_city.h"
#include "freemode/free_mode_pause_button.h"
#include "freemode/free_mode_truck.h"
#include "platform/core/log.h"

namespace dc::test {
namespace {

class FreeModeParts : public FreeCity {
 protected:
  // The first object tagged "road" with this name (the city's road slabs).
  static GameObject& slabNamed(const std::string& name) {
    for (GameObject* g : GameObject::findGameObjectsWithTag("road"))
      if (g->name() == name) return *g;
    throw std::runtime_error("no road slab named " + name);
  }
  // Puts the truck over a slab, at rest, and lets the physics settle.
  void parkOn(const std::string& truck, const GameObject& slab) {
    get(truck).setPosition(slab.position() + Vec3(0, 0.8f, 0));
    run(0.5);
  }
  static float yawDegrees(const GameObject& g) {
    const Vec3 f = g.localRotation() * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

TEST_F(FreeModeParts, TheHelicoptersHudComesOutWhenItIsFirstTaken) {
  openFree(0);
  const std::string heli = kHeli;
  const char* parts[] = {"/Body/MainCamera", "/ControlPanel",       "/Hud/LeftStick",
                         "/Hud/RightStick",  "/Hud/WaterGunButton", "/Hud/CameraButton"};
  for (const char* p : parts) EXPECT_FALSE(get(heli + p).activeSelf()) << p << " is held back until then";
  tap(std::string(kWheel) + "/Helicopter");
  for (const char* p : parts) EXPECT_TRUE(shown(heli + p)) << p;
  tap(std::string(kMessage) + "/Ok");
  tap(heli + "/Hud/CameraButton");  // the camera switch it brought out works
  EXPECT_TRUE(shown(heli + "/Body/SideCamera"));
  EXPECT_FALSE(shown(heli + "/Body/MainCamera"));
}

TEST_F(FreeModeParts, TheCabViewButtonCyclesToTheDriversViewAndBack) {
  for (int vehicle : {0, 1}) {
    SCOPED_TRACE("vehicle " + std::to_string(vehicle));
    openFree(vehicle);
    Log::clear();
    const std::string truck = vehicle == 0 ? kDrumTruck : kBucketTruck;
    const std::string kit = truck + "/FreeMode", button = truck + "/Hud/Canvas/CabView";
    ASSERT_TRUE(shown(kit));
    EXPECT_NE(get(kit).getComponent<FreeModeTruck>(), nullptr);
    EXPECT_NE(get(kit + "/FirstPerson").getComponent<FirstPerson>(), nullptr);
    tap(button);
    EXPECT_TRUE(shown(truck + "/Cameras/TopCamera"));
    EXPECT_FALSE(shown(truck + "/Cameras/FollowCamera"));
    tap(button);
    EXPECT_TRUE(shown(kit + "/FirstPerson") && shown(kit + "/FirstPersonHud")) << "the driver's view and its label";
    EXPECT_FALSE(shown(truck + "/Cameras/TopCamera"));
    tap(button);
    EXPECT_TRUE(shown(truck + "/Cameras/FollowCamera"));
    EXPECT_FALSE(shown(kit + "/FirstPerson") || shown(kit + "/FirstPersonHud") || shown(truck + "/Cameras/TopCamera"));
    tap(button);
    tap(button);
    EXPECT_TRUE(shown(kit + "/FirstPerson"));
    EXPECT_EQ(Log::count("CameraRotation start"), 1) << "the driver's camera logs its start once";
  }
}

TEST_F(FreeModeParts, ThePointerOverTheCabTurnsToTheJob) {
  openFree(0);
  const auto pointsAt = [&](const std::string& truck, const std::string& job) {
    run(0.2);
    const GameObject& pointer = get(truck + "/FreeMode/Pointer");
    const Vec3 to = get(job).position() - pointer.position();
    const Vec3 f = pointer.forward();
    return glm::dot(glm::normalize(Vec2(f.x, f.z)), glm::normalize(Vec2(to.x, to.z)));
  };
  EXPECT_GT(pointsAt(kDrumTruck, kDrum), 0.999f);
  tap(std::string(kWheel) + "/CleaningTruck");
  EXPECT_GT(pointsAt(kBucketTruck, "Jobs/Bucket"), 0.999f);
  get("Jobs/Bucket").setPosition(get(spawnPath(5)).position());  // the next bucket elsewhere
  EXPECT_GT(pointsAt(kBucketTruck, "Jobs/Bucket"), 0.999f);
}

TEST_F(FreeModeParts, TheFollowCameraSwingsWhileTheTruckIsOnABridge) {
  openFree(0);
  const std::string target = std::string(kDrumTruck) + "/CameraTarget";
  auto& swing = *get(std::string(kDrumTruck) + "/FreeMode/GroundProbe").getComponent<RotateCameraTarget>();
  ASSERT_FALSE(swing.rotated);
  parkOn(kDrumTruck, slabNamed("Bridge"));
  EXPECT_TRUE(swing.rotated);
  EXPECT_NEAR(yawDegrees(get(target)), swing.rotateAngle, 0.01f);
  const float turned = yawDegrees(get(std::string(kDrumTruck) + "/Cameras/FollowCamera"));
  parkOn(kDrumTruck, slabNamed("Road"));
  EXPECT_FALSE(swing.rotated);
  EXPECT_NEAR(yawDegrees(get(target)), 0, 0.01f);
  run(2);
  EXPECT_GT(std::abs(yawDegrees(get(std::string(kDrumTruck) + "/Cameras/FollowCamera")) - turned), 10)
      << "the follow camera swings with its target";
}

TEST_F(FreeModeParts, TheHoldButtonStopsAndRestartsGameTime) {
  openFree(0);
  const std::string hold = std::string(kCanvas) + "/HoldButton";
  tap(hold);
  EXPECT_TRUE(get(hold).getComponent<FreeModePauseButton>()->isPaused);
  const double held = engine->time();
  run(1);
  EXPECT_EQ(engine->time(), held);
  EXPECT_FALSE(shown(kPausePanel)) << "holding is not the pause panel";
  tap(hold);
  run(1);
  EXPECT_GT(engine->time(), held);
  EXPECT_EQ(engine->timeScale(), 1);
}

}  // namespace
}  // namespace dc::test
