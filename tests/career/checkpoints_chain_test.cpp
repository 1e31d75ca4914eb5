// The checkpoint chain and its arrow on scenes built in code. Trigger entries
// are the hook the physics step calls, given the entering collider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/checkpoint.h"
#include "career/checkpoint_controller.h"
#include "career/look_at_target_controller.h"
#include "controls/code_scene.h"
#include "platform/bodies/box_collider.h"
#include "platform/core/log.h"

namespace dc::test {
namespace {

class Chain : public CodeScene {
 protected:
  // `n` checkpoints along +z, all shown in the scene, and the arrow.
  void build(int n) {
    open();
    for (int i = 0; i < n; ++i) {
      GameObject* g = obj("Checkpoint" + std::to_string(i));
      g->setPosition(Vec3(0, 0, 20.f * static_cast<float>(i + 1)));
      g->addComponent<BoxCollider>()->setIsTrigger(true);
      points.push_back(g->addComponent<Checkpoint>());
    }
    arrow = obj("Arrow")->addComponent<LookAtTargetController>();
    controller = obj("Chain")->addComponent<CheckpointController>();
    for (Checkpoint* p : points) controller->CheckpointsList.emplace_back(p);
    controller->Arrow = arrow;
    truck = obj("Truck")->addComponent<BoxCollider>();
  }
  void drive(int i) { points[static_cast<std::size_t>(i)]->onTriggerEnter(*truck); }
  std::vector<bool> shown() const {
    std::vector<bool> out;
    for (const Checkpoint* p : points) out.push_back(p->gameObject().activeSelf());
    return out;
  }

  std::vector<Checkpoint*> points;
  LookAtTargetController* arrow = nullptr;
  CheckpointController* controller = nullptr;
  Collider* truck = nullptr;
};

// Only the current checkpoint is shown and the arrow aims at it; driving
// through it moves both on, and after the last nothing is shown.
TEST_F(Chain, DrivenInOrderToTheEnd) {
  build(3);
  run();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(arrow->Target.get(), &points[0]->gameObject());
  EXPECT_EQ(controller->CheckpointId, 0);

  drive(0);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(arrow->Target.get(), &points[1]->gameObject());
  EXPECT_EQ(controller->CurrentCheckpoint.get(), points[1]);
  EXPECT_EQ(Log::count("Activate"), 1);

  drive(1);
  drive(2);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(arrow->gameObject().activeSelf());
  EXPECT_EQ(controller->CheckpointId, 3);

  // The last one has no callback any more: entering it again only logs.
  drive(2);
  EXPECT_EQ(controller->CheckpointId, 3);
  EXPECT_EQ(Log::count("Activate"), 4);
}

// A checkpoint passed earlier, or one not yet current, holds no callback:
// entering it moves nothing on.
TEST_F(Chain, OnlyTheCurrentCheckpointCounts) {
  build(3);
  run();
  drive(2);
  EXPECT_EQ(controller->CheckpointId, 0);
  drive(0);
  drive(0);
  EXPECT_EQ(controller->CheckpointId, 1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
}

// A chain may pass the same checkpoint twice; each pass is its own step.
TEST_F(Chain, SameCheckpointTwiceInTheList) {
  build(2);
  controller->CheckpointsList.emplace_back(points[0]);
  run();
  drive(0);
  drive(1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
  EXPECT_EQ(controller->CheckpointId, 2);
  drive(0);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(arrow->gameObject().activeSelf());
}

// An empty list leaves everything as the scene has it.
TEST_F(Chain, EmptyListIsInert) {
  build(2);
  controller->CheckpointsList.clear();
  run();
  EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
  EXPECT_EQ(arrow->Target.get(), nullptr);
  EXPECT_EQ(controller->CurrentCheckpoint.get(), nullptr);
}

// The arrow eases toward its target by frame time x damping, or turns at
// once without smoothing; with no target it keeps its rotation.
TEST_F(Chain, ArrowTurnsTowardItsTarget) {
  build(0);
  GameObject* target = obj("Target");
  target->setPosition(Vec3(10, 0, 0));  // along +x from the arrow at the origin
  run();
  const Quat facing = glm::quatLookAtLH(Vec3(1, 0, 0), Vec3(0, 1, 0));
  steps(5);
  EXPECT_LT(glm::angle(arrow->gameObject().rotation()), 1e-5f);

  arrow->Target = target;
  steps(1);
  const float first = glm::angle(arrow->gameObject().rotation() * glm::inverse(facing));
  EXPECT_NEAR(first, glm::radians(90.f) * (1 - 6 * static_cast<float>(frameTime())), 1e-3);
  seconds(2);
  EXPECT_LT(glm::angle(arrow->gameObject().rotation() * glm::inverse(facing)), 1e-3f);

  target->setPosition(Vec3(0, 0, -10));
  arrow->smooth = false;
  steps(1);
  const Quat back = glm::quatLookAtLH(Vec3(0, 0, -1), Vec3(0, 1, 0));
  EXPECT_LT(glm::angle(arrow->gameObject().rotation() * glm::inverse(back)), 1e-4f);
}

}  // namespace
}  // namespace dc::test
