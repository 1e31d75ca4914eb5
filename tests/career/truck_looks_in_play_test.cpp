// What the garbage trucks show in the career city beside their jobs: the
// drum truck's paint button repaints its painted parts, and the bucket
// truck's first lift plays as a cut-scene that leaves the load in the hopper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/play_truck2.h"
#include "platform/media/render.h"

namespace dc::test {
namespace {

// The drum truck's painted parts, and one that is not painted.
const std::vector<std::string> kPainted = {
    "Cab", "Body", "Lifter/Arms", "Looks/Tailgate", "Looks/Bumper", "Looks/RearBumper"};
constexpr const char* kUnpainted = "Looks/Windscreen";

class TruckLooks : public PlayTruck2 {
 protected:
  static constexpr const char* kCutScene = "Vehicles/BucketTruck/BucketCutScene";
  static constexpr const char* kCutCamera = "Vehicles/BucketTruck/BucketCutScene/CutSceneCamera";
  static constexpr const char* kCaption = "Vehicles/BucketTruck/BucketCutScene/Caption/Next";
  static constexpr const char* kHudCamera = "Vehicles/BucketTruck/Hud/HudRig/HudCamera";
  static constexpr const char* kJack = "Vehicles/BucketTruck/BackJack";
  static constexpr const char* kLoad = "Vehicles/BucketTruck/HopperLoad";

  std::string texture(const std::string& part) const {
    return get(std::string(kDrumTruck) + "/" + part).getComponent<Renderer>()->materials.at(0);
  }
  // The hopper's load and each lump of it are drawn.
  bool loadShown() const {
    const GameObject& load = get(kLoad);
    bool all = load.getComponent<Renderer>()->enabled();
    for (std::size_t i = 0; i < load.childCount(); ++i) all = all && load.child(i)->getComponent<Renderer>()->enabled();
    return all;
  }
};

// What each frame of the cut-scene showed, and when it started and ended.
class CutSceneWatch final : public driver::Autopilot {
 public:
  CutSceneWatch(const driver::DriveLoop& loop, const GameObject& scene, const GameObject& camera,
                const GameObject& hudCamera, const GameObject& caption, const GameObject& jack, const Rigidbody& truck)
      : loop_(loop), scene_(scene), camera_(camera), hud_(hudCamera), caption_(caption), jack_(jack), truck_(truck) {}
  void tick(float) override {
    const bool on = scene_.activeSelf();
    if (on && !was_) ++starts, startedAt = loop_.time();
    if (!on && was_) endedAt = loop_.time();
    was_ = on;
    if (camera_.activeInHierarchy()) {
      hudCameraDuring = hudCameraDuring || hud_.activeInHierarchy();
      captionDuring = captionDuring || caption_.activeInHierarchy();
      jackDuring = jackDuring || jack_.activeInHierarchy();
    }
    if (starts > 0 && releasedAt < 0 && !truck_.isKinematic()) releasedAt = loop_.time();
  }

  int starts = 0;
  double startedAt = -1, endedAt = -1, releasedAt = -1;
  bool hudCameraDuring = false, captionDuring = false, jackDuring = false;

 private:
  const driver::DriveLoop& loop_;
  const GameObject &scene_, &camera_, &hud_, &caption_, &jack_;
  const Rigidbody& truck_;
  bool was_ = false;
};

// Red, then yellow, then red again: each press toggles every painted part,
// from the truck's own orange, and leaves the glass alone.
TEST_F(TruckLooks, ThePaintButtonTogglesTheDrumTruckBetweenRedAndYellow) {
  openLevel(1);
  ASSERT_FALSE(HasFatalFailure());
  const std::string button = std::string(kDrumTruck) + "/JobHud/PaintButton";
  const std::string glass = texture(kUnpainted);
  for (const char* expected : {"cab_red", "cab_yellow", "cab_red"}) {
    SCOPED_TRACE(expected);
    tap(button);
    ASSERT_FALSE(HasFatalFailure());
    for (const std::string& part : kPainted) EXPECT_EQ(texture(part), expected) << part;
    EXPECT_EQ(texture(kUnpainted), glass);
  }
}

// Level 6's first bucket lifts in the cut-scene: its camera in place of the
// HUD camera, the jack out and the next step captioned; the
// job hands the truck back (the slider a step on) before the cut-scene ends,
// and the load stays shown in the hopper. The second bucket lifts without it.
TEST_F(TruckLooks, TheFirstBucketLiftPlaysAsACutSceneAndLeavesTheLoadInTheHopper) {
  level = 6;
  openTruck2Level(6, 5);
  ASSERT_FALSE(HasFatalFailure());
  switchSweeperOn();
  sweep({5, 4, 3, 2, 1, 0});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(loadShown());
  CutSceneWatch watch(*loop, get(kCutScene), get(kCutCamera), get(kHudCamera), get(kCaption), get(kJack),
                      *truck().getComponent<Rigidbody>());
  loop->add(watch);

  loadBucket(0);
  ASSERT_FALSE(HasFatalFailure());
  runUntil([&] { return !shown(kCutScene); }, 2, "the cut-scene's end");
  ASSERT_FALSE(HasFatalFailure());
  run(0.1);  // the watch sees the frame that ended it
  EXPECT_EQ(watch.starts, 1);
  EXPECT_FALSE(watch.hudCameraDuring);
  EXPECT_TRUE(watch.captionDuring);
  EXPECT_TRUE(watch.jackDuring);
  EXPECT_NEAR(watch.endedAt - watch.startedAt, 3.1, 0.1) << "the lift clip's length";
  EXPECT_LE(watch.releasedAt, watch.endedAt) << "the cut-scene let the truck go before the job did";
  EXPECT_TRUE(shown(kHudCamera));
  EXPECT_TRUE(loadShown());

  loadBucket(1);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(watch.starts, 1);
  EXPECT_FALSE(shown(kCutScene));
  EXPECT_TRUE(loadShown());
}

}  // namespace
}  // namespace dc::test
