// The small parts of the loading jobs, on scenes built in code: the bucket
// cut-scene and its two endings, the reveal of the next objective, the paint
// toggle and the rider's clips.
#include <gtest/gtest.h>

#include <string>

#include "controls/code_scene.h"
#include "machinery/bike_animation_controller.h"
#include "machinery/change_truck_texture.h"
#include "machinery/play_animations.h"
#include "machinery/play_animations_garbage.h"
#include "platform/bodies/rigidbody.h"
#include "platform/media/animation.h"
#include "platform/media/render.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

class LifterParts : public CodeScene {
 protected:
  EngineConfig withBuildList() {
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    return c;
  }
};

// The cut-scene freezes the truck under its own camera; its end either hands
// the truck back (a next objective exists) or closes the level.
TEST_F(LifterParts, BucketCutSceneStartsAndEndsBothWays) {
  for (const bool hasNext : {true, false}) {
    SCOPED_TRACE(hasNext ? "next objective" : "last objective");
    open(withBuildList());
    GameObject* truck = obj("Truck");
    truck->addComponent<Rigidbody>()->setMass(5000);
    GameObject* door = obj("Door", truck);
    GameObject* jack = obj("Jack", truck, false);
    GameObject* lift = obj("Lift", nullptr, false);
    lift->addComponent<Animation>()->addClip("Lift", 4);
    lift->getComponent<Animation>()->defaultClip = "Lift";
    lift->getComponent<Animation>()->playAutomatically = false;
    GameObject* cam = obj("CutCam", nullptr, false);
    GameObject* hud = obj("HudCam");
    GameObject* garbage = obj("Garbage", nullptr, false);
    GameObject* next = obj("Next");
    auto* cut = obj("CutScene")->addComponent<PlayAnimations_Garbage>();
    cut->AnimationObject1 = jack;
    cut->AnimationObject2 = lift;
    cut->AnimationCam = cam;
    cut->BucketGarbage = garbage;
    cut->GarbageTruck = truck;
    cut->BlackPartTruck = door;
    cut->HudCam = hud;
    if (hasNext) cut->NextTarget = next;
    door->setLocalEulerAngles(Vec3(70, 0, 0));
    run();
    EXPECT_TRUE(cam->activeSelf() && jack->activeSelf() && lift->activeSelf() && garbage->activeSelf());
    EXPECT_TRUE(lift->getComponent<Animation>()->isPlaying("Lift"));
    EXPECT_TRUE(truck->getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(hud->activeSelf());

    cut->StopGarbage();
    steps(1);
    if (hasNext) {
      EXPECT_FALSE(garbage->activeSelf() || cam->activeSelf() || cut->gameObject().activeSelf());
      EXPECT_FALSE(truck->getComponent<Rigidbody>()->isKinematic());
      EXPECT_TRUE(hud->activeSelf());
      EXPECT_LT(glm::angle(door->localRotation()), 1e-4f);
      EXPECT_LT(glm::angle(jack->localRotation() * glm::inverse(quatFromEuler(Vec3(279, 0, 0)))), 1e-4f);
      EXPECT_FALSE(Prefs::hasKey(keys::levelState));
    } else {
      EXPECT_EQ(Prefs::getString(keys::levelState), "completed");
      EXPECT_EQ(engine->activeScene()->name(), ids::scene::GameOver);
    }
  }
}

// Without a next objective nothing is revealed; with one, the object's
// renderer and its children's come on.
TEST_F(LifterParts, RevealsTheNextObjectiveAndItsRenderers) {
  for (const bool hasNext : {true, false}) {
    open();
    GameObject* next = obj("Next", nullptr, false);
    GameObject* shown = obj("Shown");
    std::vector<Renderer*> renderers{shown->addComponent<Renderer>()};
    for (const char* name : {"A", "B"}) renderers.push_back(obj(name, shown)->addComponent<Renderer>());
    for (Renderer* r : renderers) r->setEnabled(false);
    auto* reveal = obj("Reveal")->addComponent<PlayAnimations>();
    if (hasNext) reveal->Next_AnimationObjective = next;
    reveal->RenderingObject = shown;
    run();
    EXPECT_EQ(next->activeSelf(), hasNext);
    for (Renderer* r : renderers) EXPECT_EQ(r->enabled(), hasNext);
  }
}

// Each surface toggles by itself: red and yellow swap, anything else turns
// red; twice restores a red and yellow truck. The body's paint is its second
// material.
TEST_F(LifterParts, PaintToggleSwapsEachSurfaceByItself) {
  open();
  auto* paint = obj("Truck")->addComponent<ChangeTruckTexture>();
  paint->redTexture = "red";
  paint->yellowTexture = "yellow";
  const std::vector<std::vector<std::string>> start = {{"glass", "red"}, {"yellow"}, {"red"},   {"red"},
                                                       {"yellow"},       {"red"},    {"yellow"}};
  std::vector<Renderer*> parts;
  for (std::size_t i = 0; i < start.size(); ++i) {
    parts.push_back(obj("Part" + std::to_string(i))->addComponent<Renderer>());
    parts.back()->materials = start[i];
    paint->rend.emplace_back(parts.back());
  }
  run();
  paint->ChangeTexture();
  const std::vector<std::vector<std::string>> once = {{"glass", "yellow"}, {"red"}, {"yellow"}, {"yellow"}, {"red"},
                                                      {"yellow"},          {"red"}};
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->materials, once[i]) << i;
  paint->ChangeTexture();
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->materials, start[i]) << i;

  parts[3]->materials = {"rust"};
  paint->rend.resize(5);  // a short list stops the toggle where it ends
  paint->ChangeTexture();
  EXPECT_EQ(parts[3]->materials, std::vector<std::string>{"red"});
  EXPECT_EQ(parts[6]->materials, start[6]);
}

// A positive sideways axis leans the rider left; a negative steer angle past
// the limit leans left too.
TEST_F(LifterParts, RiderClipsFollowAxisAndSteer) {
  open();
  auto* anim = obj("Rider")->addComponent<Animation>();
  for (const char* clip : {"DriveLeft", "DriveRight", "Idel", "reverseAnimationClip"}) anim->addClip(clip, 100);
  anim->playAutomatically = false;
  auto* bike = anim->gameObject().addComponent<BikeAnimationController>();
  bike->animationComponent = anim;
  run();
  struct AxisCase {
    float horizontal;
    const char* playing;
  } axis[] = {{0.5f, "DriveLeft"}, {-0.5f, "DriveRight"}, {0, "DriveRight"}};
  for (const AxisCase& c : axis) {
    engine->input().setAxis("Horizontal", c.horizontal);
    steps(30);
    EXPECT_TRUE(anim->isPlaying(c.playing)) << c.horizontal;
  }
  engine->input().setAxis("Horizontal", 0);
  struct SteerCase {
    float angle, limit;
    const char* playing;
  } steer[] = {{-10, 5, "DriveLeft"},
               {-10, -20, "DriveLeft"},
               {10, 5, "DriveRight"},
               {10, 20, "DriveRight"},
               {0, 0, "DriveRight"}};
  for (const SteerCase& c : steer) {
    bike->animateSteer(c.angle, c.limit);
    steps(30);
    EXPECT_TRUE(anim->isPlaying(c.playing)) << c.angle << " " << c.limit;
  }
  bike->animateIdel();
  steps(30);
  EXPECT_TRUE(anim->isPlaying("Idel"));
  bike->animateReverse();
  steps(30);
  EXPECT_TRUE(anim->isPlaying("reverseAnimationClip"));
  EXPECT_FALSE(anim->isPlaying("Idel"));
}

}  // namespace
}  // namespace dc::test
