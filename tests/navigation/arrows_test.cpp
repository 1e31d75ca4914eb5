// The guide arrow, the pointer and the chain of arrow markers.
#include "career/level_object.h"
#include "career/pick_point_objective.h"
#include "career/remove_ice_objective.h"
#include "navigation/arrow.h"
#include "navigation/arrow_direction.h"
#include "navigation/draw_arrow.h"
#include "navigation/road_scene.h"
#include "platform/bodies/box_collider.h"

namespace dc::test {
namespace {

constexpr float kTol = 1e-4f;

void expectNear(const Vec3& a, const Vec3& b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The completion event is static, so it outlives each test's scene while the arrows listening to
// it do not. The fixture ties the two together: SetUp opens the scene and captures the log that
// the tests count lines in, and TearDown clears the event.
class Arrows : public RoadScene {
 protected:
  void SetUp() override {
    open();
    Log::setCapture(true);
  }
  // The listeners go before the scene does; one left behind would still be called when a later
  // test raises the event.
  void TearDown() override {
    LevelObject::Objective_Complete.clear();
    RoadScene::TearDown();
  }
  // An objective marker of kind T, inactive so that none of its own
  // behaviour runs: the tests raise the completion event themselves.
  template <class T>
  T* objective(const std::string& name, GameObject* next = nullptr) {
    GameObject* g = obj(name, nullptr, false);
    T* o = g->addComponent<T>();
    // Lets one helper build kinds with and without a `next` field. For a kind without it, such as
    // the plain LevelObject, the argument is dropped without a word.
    if constexpr (requires { o->next; }) o->next = next;
    return o;
  }
  // Raises the event with the marker's game object rather than its component, so a listener has to
  // work out the objective's kind from the object.
  static void complete(Component* objective) { LevelObject::Objective_Complete.raise(objective->gameObject()); }
};

// The target's offset is (10, -25, 10). With the height dropped it is (10, 0, 10), which
// normalises to about (0.707, 0, 0.707). Any tilt towards the low target would show in the up
// vector.
TEST_F(Arrows, TheGuideArrowTurnsOnlyAboutTheVertical) {
  GameObject* arrow = obj("Arrow");
  arrow->setPosition(Vec3(0, 5, 0));
  GameObject* target = obj("Target");
  target->setPosition(Vec3(10, -20, 10));
  arrow->addComponent<Arrow>()->target = target;
  run();
  expectNear(arrow->forward(), glm::normalize(Vec3(1, 0, 1)));
  expectNear(arrow->up(), Vec3(0, 1, 0));
  EXPECT_EQ(arrow->position(), Vec3(0, 5, 0));
}

TEST_F(Arrows, ACompletedObjectiveHandsOnItsNext) {
  GameObject* first = obj("First");
  GameObject* afterPick = obj("AfterPick");
  GameObject* afterIce = obj("AfterIce");
  auto* pick = objective<PickPointObjective>("Pick", afterPick);
  auto* pickEnd = objective<PickPointObjective>("PickEnd");
  auto* ice = objective<RemoveIceObjective>("Ice", afterIce);
  auto* plain = objective<LevelObject>("Plain");
  Arrow* arrow = obj("Arrow")->addComponent<Arrow>();
  arrow->target = first;
  run();
  // The cases share one arrow and build on each other: each expected target is what the case
  // before left behind, so reordering the rows changes the results.
  struct Case {
    Component* completed;
    GameObject* target;
    const char* line;
  } const cases[] = {
      {pickEnd, first, "PickPointObjective test"},  // no next: the old target stays
      {pick, afterPick, "PickPointObjective test"},
      {plain, afterPick, nullptr},  // another kind: unchanged
      {ice, afterIce, "RemoveIceObjective test"},
  };
  for (const Case& c : cases) {
    // Clearing the log in each round makes the count of 1 below belong to this completion alone.
    Log::clear();
    complete(c.completed);
    const std::string name = c.completed->gameObject().name();
    EXPECT_EQ(arrow->target.get(), c.target) << name;
    EXPECT_TRUE(Log::contains("Arrow :" + name + " Obj Class:" + c.completed->classInfo().name)) << name;
    if (c.line) {
      EXPECT_EQ(Log::count(c.line), 1) << name;
    } else {
      EXPECT_FALSE(Log::contains(" test")) << name;
    }
  }
  Log::clear();
  // A null object leaves the target as it was, and the line is still written with both names
  // empty. The space right after the colon tells it from the lines of named objects.
  arrow->objectiveCallBack(nullptr);
  EXPECT_EQ(arrow->target.get(), afterIce);
  EXPECT_TRUE(Log::contains("Arrow : Obj Class:"));
}

TEST_F(Arrows, OnlyEnabledLiveArrowsHearTheEvent) {
  GameObject* next = obj("Next");
  auto* pick = objective<PickPointObjective>("Pick", next);
  Arrow* kept = obj("Kept")->addComponent<Arrow>();
  Arrow* disabled = obj("Disabled")->addComponent<Arrow>();
  GameObject* doomed = obj("Doomed");
  doomed->addComponent<Arrow>();
  run();
  // Ending disabled after an off, on, off cycle checks that disabling takes away what enabling
  // added, and that no second subscription is left over.
  disabled->setEnabled(false);
  disabled->setEnabled(true);
  disabled->setEnabled(false);
  GameObject::destroy(doomed);
  // A step passes between the destroy and the event, so the doomed arrow must have stopped
  // listening by the time the event is raised.
  steps(1);
  complete(pick);
  EXPECT_EQ(kept->target.get(), next);
  EXPECT_EQ(disabled->target.get(), nullptr);
  // The destroyed arrow has no target left to look at, so the single log line and the single
  // listener are what show that it heard nothing.
  EXPECT_EQ(Log::count("PickPointObjective test"), 1);
  EXPECT_EQ(LevelObject::Objective_Complete.size(), 1u);
}

// Unlike the guide arrow, the pointer keeps the vertical part: (3, 4, 12) has length 13, so
// forward is about (0.231, 0.308, 0.923).
TEST_F(Arrows, ThePointerLooksStraightAtItsObject) {
  GameObject* pointer = obj("Pointer");
  GameObject* at = obj("At");
  at->setPosition(Vec3(3, 4, 12));
  pointer->addComponent<ArrowDirection>()->objectToLookAt = at;
  run();
  expectNear(pointer->forward(), glm::normalize(Vec3(3, 4, 12)));
  // Looking straight down is parallel to the up axis, where a look rotation built from a cross
  // product with up has no sideways axis and can turn into NaN. Hence the finite check.
  at->setPosition(Vec3(0, -10, 0));  // straight down
  steps(1);
  expectNear(pointer->forward(), Vec3(0, -1, 0));
  EXPECT_TRUE(isFinite(pointer->rotation()));
}

class ArrowChain : public Arrows {
 protected:
  DrawArrow* chain = nullptr;

  void SetUp() override {
    Arrows::SetUp();
    chain = obj("Chain")->addComponent<DrawArrow>();
  }
  GameObject* marker(const Vec3& at) {
    // The name uses the count before the append, so the first marker is Marker0. The order of
    // these calls is the order of the chain.
    GameObject* m = obj("Marker" + std::to_string(chain->Points.size()));
    m->setPosition(at);
    chain->Points.emplace_back(m);
    return m;
  }
  // A slope rising 30 degrees towards +x under the markers.
  void slope() {
    GameObject* g = obj("Slope");
    g->setRotation(quatFromEuler(Vec3(0, 0, 30)));
    g->setLocalScale(Vec3(200, 1, 200));
    g->setPosition(Vec3(0, -2, 0));
    g->addComponent<BoxCollider>();
  }
};

TEST_F(ArrowChain, MarkersHeadToTheNextAndLieOnTheGround) {
  slope();
  GameObject* a = marker(Vec3(0, 2, 0));
  GameObject* b = marker(Vec3(0, 2, 20));
  GameObject* c = marker(Vec3(10, 2, 20));
  // Turned by 45 degrees so that a last marker left alone can be told from one reset to no
  // rotation.
  c->setRotation(quatFromEuler(Vec3(0, 45, 0)));
  run();
  chain->RefreshDirection();
  const Vec3 normal = quatFromEuler(Vec3(0, 0, 30)) * Vec3(0, 1, 0);
  for (GameObject* m : {a, b}) {
    SCOPED_TRACE(m->name());
    expectNear(m->up(), normal, 1e-3f);
    EXPECT_NEAR(glm::dot(m->forward(), normal), 0, 1e-3f);
  }
  // Each still heads towards the next, over the ground.
  EXPECT_GT(glm::dot(a->forward(), Vec3(0, 0, 1)), 0.99f);
  // The way to c runs uphill. Laid on the 30 degree slope, forward is about (0.866, 0.5, 0), so
  // its dot product with +x is 0.866, not 1; a runs across the slope and keeps nearly 1.
  EXPECT_GT(glm::dot(b->forward(), Vec3(1, 0, 0)), 0.8f);
  expectNear(c->forward(), quatFromEuler(Vec3(0, 45, 0)) * Vec3(0, 0, 1));  // the last is not changed
}

TEST_F(ArrowChain, WithoutGroundAMarkerOnlyHeadsToTheNext) {
  GameObject* a = marker(Vec3(0, 0, 0));
  marker(Vec3(0, 10, 10));
  run();
  chain->RefreshDirection();
  expectNear(a->forward(), glm::normalize(Vec3(0, 1, 1)));
}

// A single marker is also the last one, so it gets neither a heading nor a tilt, even with ground
// below it. The comparison is exact.
TEST_F(ArrowChain, AChainOfOneIsNotChanged) {
  slope();
  GameObject* only = marker(Vec3(0, 2, 0));
  const Quat turned = quatFromEuler(Vec3(0, 70, 0));
  only->setRotation(turned);
  run();
  chain->RefreshDirection();
  EXPECT_EQ(only->rotation(), turned);
}

}  // namespace
}  // namespace dc::test
