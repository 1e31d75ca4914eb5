// Contacts to events: enter, stay and exit in collider-serial order, on both
// sides and on the body's object; dropped pairs send no exit; liveness is
// checked before every call.
#include <algorithm>
#include <vector>

#include "physics/physics_support.h"
#include "platform/core/registration.h"

namespace dc {
namespace {

std::vector<std::string> g_events;

// Notes every contact event it gets as "<object> <event> <other object>".
class Recorder : public Component {
 public:
  bool stays = false;             // note stay events too
  bool disableOnTrigger = false;  // disable this object's collider in its first trigger enter
  bool destroyOnEnter = false;    // destroy this object in its first enter
  bool disableOnEnter = false;    // disable this object's collider in its first collision enter
  bool disableOther = false;      // disable the collider it meets in its first trigger enter
  Collision last;

  void onCollisionEnter(const Collision& c) override {
    last = c;
    note("enter", c.gameObject->name());
    if (destroyOnEnter) GameObject::destroy(&gameObject());
    if (disableOnEnter) getComponent<Collider>()->setEnabled(false);
  }
  void onCollisionStay(const Collision& c) override {
    if (stays) note("stay", c.gameObject->name());
  }
  void onCollisionExit(const Collision& c) override { note("exit", c.gameObject->name()); }
  void onTriggerEnter(Collider& other) override {
    note("trigger-enter", other.gameObject().name());
    if (disableOnTrigger) getComponent<Collider>()->setEnabled(false);
    if (disableOther) other.setEnabled(false);
    if (destroyOnEnter) GameObject::destroy(&gameObject());
  }
  void onTriggerStay(Collider& other) override {
    if (stays) note("trigger-stay", other.gameObject().name());
  }
  void onTriggerExit(Collider& other) override { note("trigger-exit", other.gameObject().name()); }

 private:
  void note(const char* what, const std::string& other) {
    g_events.push_back(gameObject().name() + " " + what + " " + other);
  }
};
DC_REGISTER(Recorder, c) {}

struct Contacts : test::PhysicsScene {
  void SetUp() override {
    PhysicsScene::SetUp();
    g_events.clear();
  }
  Recorder* record(Component* c) { return c->gameObject().addComponent<Recorder>(); }
  int count(const std::string& event) const {
    return static_cast<int>(std::count(g_events.begin(), g_events.end(), event));
  }
};

using Events = std::vector<std::string>;

TEST_F(Contacts, SeveralPairsRaiseEnterStayExitInSerialOrderOnBothSides) {
  record(ground());
  // Created in the order C, B, A: serials, not names or addresses, order the events.
  for (const char* n : {"C", "B", "A"})
    record(crate(n, Vec3(n[0] == 'A' ? 3 : n[0] == 'B' ? 0 : -3, 0.5f, 0)))->stays = true;
  fixedStep();
  EXPECT_EQ(g_events, (Events{"Ground enter C", "C enter Ground", "Ground enter B", "B enter Ground", "Ground enter A",
                              "A enter Ground"}));
  g_events.clear();
  fixedStep();
  EXPECT_EQ(g_events, (Events{"C stay Ground", "B stay Ground", "A stay Ground"}));
  g_events.clear();
  GameObject* b = GameObject::find("B");
  b->setPosition(Vec3(0, 5, 0));
  fixedStep();
  EXPECT_EQ(g_events, (Events{"C stay Ground", "Ground exit B", "B exit Ground", "A stay Ground"}));
  EXPECT_EQ(engine.physics().contactPairCount(), 2);
}

TEST_F(Contacts, CollisionTellsTheOtherSideTheImpactAndTheNormalTowardsThisSide) {
  ground();
  Rigidbody* rb = crate("Crate", Vec3(0, 2, 0));
  Recorder* r = record(rb);
  for (int i = 0; i < 100 && g_events.empty(); ++i) fixedStep();
  ASSERT_EQ(g_events, (Events{"Crate enter Ground"}));
  EXPECT_EQ(r->last.gameObject.get(), GameObject::find("Ground"));
  EXPECT_TRUE(r->last.collider);
  EXPECT_FALSE(r->last.rigidbody);
  EXPECT_GT(r->last.relativeVelocity.y, 4.0f) << "the ground rises towards the falling crate at about 6 m/s";
  EXPECT_NEAR(r->last.normal.y, 1, 1e-3f);
  EXPECT_NEAR(r->last.point.y, 0, 0.05f);
}

// Two child boxes of one body are two pairs with the ground (compound parts
// told apart); the body's object hears both, even with its listener disabled.
TEST_F(Contacts, ABodysObjectHearsEachOfItsChildColliders) {
  ground();
  GameObject* truck = object("Truck", Vec3(0, 1, 0));
  truck->addComponent<Rigidbody>();
  for (const float x : {-1.0f, 1.0f}) {
    GameObject* bin = object(x < 0 ? "Left" : "Right", Vec3(x, -0.5f, 0), truck);
    bin->addComponent<BoxCollider>();
    bin->addComponent<Recorder>();
  }
  truck->addComponent<Recorder>()->setEnabled(false);
  steps(60);
  EXPECT_EQ(count("Left enter Ground"), 1);
  EXPECT_EQ(count("Right enter Ground"), 1);
  EXPECT_EQ(count("Truck enter Ground"), 2);
  EXPECT_EQ(engine.physics().contactPairCount(), 2);
  EXPECT_NEAR(truck->position().y, 1, 0.05f) << "the child boxes rest on the ground";
}

TEST_F(Contacts, ATriggerThatDisablesItselfInEnterFiresOnce) {
  Recorder* gate = record(box("Gate", Vec3(0, 1, 0), Vec3(4, 1, 4), true));
  gate->disableOnTrigger = true;
  record(crate("Crate", Vec3(0, 3, 0)));
  steps(120);
  EXPECT_EQ(g_events, (Events{"Gate trigger-enter Crate"})) << "the crate side is not told once the gate is gone";
}

TEST_F(Contacts, TriggersTellBothSidesAndExitWhenTheyPart) {
  record(box("Gate", Vec3(0, 1, 0), Vec3(4, 1, 4), true));
  Rigidbody* rb = crate("Crate", Vec3(0, 1, 0));
  rb->setUseGravity(false);
  record(rb);
  fixedStep();
  EXPECT_EQ(g_events, (Events{"Gate trigger-enter Crate", "Crate trigger-enter Gate"}));
  rb->gameObject().setPosition(Vec3(0, 10, 0));
  fixedStep();
  EXPECT_EQ(count("Gate trigger-exit Crate"), 1);
  EXPECT_EQ(count("Crate trigger-exit Gate"), 1);
}

// Disabling a collider or deactivating its object drops its pairs: no exit
// on either side; back in the world, the pair enters again.
TEST_F(Contacts, LeavingTheWorldDropsPairsWithoutExit) {
  for (const bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "deactivate the object" : "disable the collider");
    g_events.clear();
    BoxCollider* g = ground();
    record(g);
    Rigidbody* rb = crate("Crate", Vec3(0, 0.5f, 0));
    record(rb);
    fixedStep();
    ASSERT_EQ(count("Crate enter Ground"), 1);
    auto leave = [&](bool on) {
      if (deactivate)
        rb->gameObject().setActive(on);
      else
        rb->getComponent<BoxCollider>()->setEnabled(on);
    };
    leave(false);
    steps(10);
    EXPECT_EQ(count("Crate exit Ground") + count("Ground exit Crate"), 0);
    rb->gameObject().setPosition(Vec3(0, 0.5f, 0));
    leave(true);
    fixedStep();
    EXPECT_EQ(count("Crate enter Ground"), 2);
    GameObject::destroy(&rb->gameObject());
    GameObject::destroy(&g->gameObject());
    fixedStep();
  }
}

// A handler may take either collider of the pair out of the world while the
// pair is being raised: the other side then hears nothing of it, and nothing
// reads the emptied slot.
TEST_F(Contacts, AHandlerThatDisablesEitherColliderEndsThePair) {
  {
    SCOPED_TRACE("a trigger disables the collider it met");
    Recorder* gate = record(box("Gate", Vec3(0, 1, 0), Vec3(4, 1, 4), true));
    gate->disableOther = true;
    record(crate("Crate", Vec3(0, 3, 0)));
    steps(120);
    EXPECT_EQ(g_events, (Events{"Gate trigger-enter Crate"}));
  }
  g_events.clear();
  {
    SCOPED_TRACE("the first side of a collision disables itself");
    BoxCollider* g = ground();
    record(g)->disableOnEnter = true;
    record(crate("Box", Vec3(20, 0.5f, 0)));
    fixedStep();
    EXPECT_EQ(g_events, (Events{"Ground enter Box"}));
  }
}

// Disabled and enabled again between two steps, a collider's old pairs are
// gone: the pair enters again rather than staying.
TEST_F(Contacts, OffAndOnBetweenStepsEntersAgain) {
  record(ground());
  Rigidbody* rb = crate("Crate", Vec3(0, 0.5f, 0));
  Recorder* r = record(rb);
  r->stays = true;
  fixedStep();
  ASSERT_EQ(count("Crate enter Ground"), 1);
  BoxCollider* box = rb->getComponent<BoxCollider>();
  box->setEnabled(false);
  box->setEnabled(true);
  g_events.clear();
  fixedStep();
  EXPECT_EQ(count("Crate enter Ground"), 1);
  EXPECT_EQ(count("Crate stay Ground"), 0);
  EXPECT_EQ(count("Crate exit Ground"), 0);
}

TEST_F(Contacts, AnObjectDestroyedMidDispatchHearsNothingMore) {
  ground();
  box("Gate", Vec3(0, 0.5f, 0), Vec3(4, 2, 4), true);
  Rigidbody* rb = crate("Crate", Vec3(0, 0.5f, 0));
  record(rb)->destroyOnEnter = true;
  record(rb);  // a second recorder on the same object
  fixedStep();
  EXPECT_EQ(g_events, (Events{"Crate enter Ground"}));
}

TEST_F(Contacts, AKinematicBodyStillEntersAStaticTrigger) {
  record(box("Yard", Vec3(10, 1, 0), Vec3(4, 2, 4), true));
  Rigidbody* truck = crate("Truck", Vec3(0, 1, 0));
  truck->setIsKinematic(true);
  fixedStep();
  truck->gameObject().setPosition(Vec3(10, 1, 0));
  fixedStep();
  EXPECT_EQ(g_events, (Events{"Yard trigger-enter Truck"}));
}

}  // namespace
}  // namespace dc
