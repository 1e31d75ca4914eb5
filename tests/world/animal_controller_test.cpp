// The animal's controller: the game speed it restores, the speed it reads
// from the stick, and the stick's height in the log only when it changes.
#include "world/animal_controller.h"

#include <gtest/gtest.h>

#include "crane/joy_stick.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "world/world_scene.h"

namespace dc::test {
namespace {

class AnimalTest : public WorldScene {
 protected:
  AnimalController* animal = nullptr;
  JoyStick* knob = nullptr;

  void SetUp() override {
    WorldScene::SetUp();
    Log::setCapture(true);
    GameObject* k = obj("Knob");
    k->setPosition(Vec3(0, 0, 10));
    knob = k->addComponent<JoyStick>();  // radius 3: a knob 1.5 m off reads 1
    animal = obj("Sheep")->addComponent<AnimalController>();
    animal->moveJoystickObject = k;
    run();
  }
  // The knob held `by` metres from where it rests.
  void hold(Vec3 by) { knob->gameObject().setPosition(knob->oldPosition + by); }
};

TEST_F(AnimalTest, GameSpeedClimbsBackToFull) {
  struct Case {
    float from;
    int frames;  // frames to reach 1
  };
  for (const Case k : {Case{0.5f, 17}, Case{0.0f, 34}}) {
    SCOPED_TRACE(k.from);
    Time::setTimeScale(k.from);
    steps(k.frames - 1);
    EXPECT_LT(Time::timeScale(), 1);
    steps(1);
    EXPECT_EQ(Time::timeScale(), 1);
  }
  Time::setTimeScale(2);  // faster than full is left alone
  steps(3);
  EXPECT_EQ(Time::timeScale(), 2);
  animal->setEnabled(false);  // and so is a pause while the animal is off
  Time::setTimeScale(0);
  steps(3);
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(AnimalTest, SpeedIsTheLargerStickAxisTimesSpeedAndHeightFalls) {
  hold(Vec3(-0.6f, 1.2f, 0));  // stick (-0.4, 0.8)
  steps(1);
  EXPECT_NEAR(animal->finalSpeed, 0.8f * 5, 1e-4f);
  const float before = animal->moveDirection.y;
  seconds(1);
  EXPECT_NEAR(animal->moveDirection.y - before, -13, 0.01f);
  knob->gameObject().setActive(false);  // no live stick reads as centred
  steps(1);
  EXPECT_EQ(animal->finalSpeed, 0);
}

TEST_F(AnimalTest, LogsTheStickHeightOnceWhileItIsHeld) {
  hold(Vec3(0, -0.75f, 0));  // y -0.5: below 0, and half-way
  steps(5);
  EXPECT_EQ(Log::count("y-0.5"), 2);
  hold(Vec3(0, -0.3f, 0));  // y -0.2: below 0, and off centre under half-way
  steps(5);
  EXPECT_EQ(Log::count("y-0.2"), 2);
  hold(Vec3(0, 0.3f, 0));  // y 0.2: only off centre under half-way
  steps(5);
  EXPECT_EQ(Log::count("y0.2"), 1);
  hold(Vec3(0));
  steps(5);
  hold(Vec3(0, -0.75f, 0));  // back after a rest: logged again
  steps(5);
  EXPECT_EQ(Log::count("y-0.5"), 4);
}

}  // namespace
}  // namespace dc::test
