// Ray casts: length, layer mask, the ignore-raycast layer, triggers, the
// wheel's cast that skips its own body; plane ray casts.
#include <functional>

#include "physics/physics_support.h"
#include "platform/bodies/plane.h"
#include "platform/media/render.h"

namespace dc {
namespace {

// The floor pointer is a borrowed handle to a collider that lives in the scene; tests compare hits
// with it to tell "fell through to the ground" from "hit the thing above". The ground spans -50 to
// 50 in x and z with its top at y = 0, so a downward ray from height h over bare floor reads a
// distance of h.
struct Queries : test::PhysicsScene {
  BoxCollider* floor = nullptr;
  void SetUp() override {
    // The base set-up starts the scene, so it has to run before ground() builds an object in it.
    PhysicsScene::SetUp();
    floor = ground();
  }
};

// No step is taken here, so a collider has to answer casts as soon as it is created. The direction
// (0, -2, 0) must still give 50, not 25: distances are in world units, not in multiples of the
// direction's length.
TEST_F(Queries, LengthLimitsTheRay) {
  RaycastHit hit;
  EXPECT_TRUE(Physics::raycast(Vec3(0, 50, 0), Vec3(0, -2, 0), hit)) << "unbounded, any direction length";
  EXPECT_NEAR(hit.distance, 50, 1e-2f);
  // 49.9 and 50.1 bracket the true distance of 50, so the limit is shown to cut just short of the
  // surface and to let it through just past it.
  EXPECT_FALSE(Physics::raycast(Vec3(0, 50, 0), Vec3(0, -1, 0), 49.9f));
  EXPECT_TRUE(Physics::raycast(Vec3(0, 50, 0), Vec3(0, -1, 0), 50.1f));
  EXPECT_FALSE(Physics::raycast(Vec3(0, 50, 0), Vec3(0, 1, 0)));
  EXPECT_FALSE(Physics::raycast(Vec3(0, 50, 0), Vec3(0), hit)) << "no direction";
  const Ray ray{Vec3(0, 3, 0), Vec3(0, -1, 0)};
  ASSERT_TRUE(Physics::raycast(ray, hit, 10));
  EXPECT_EQ(hit.collider.get(), floor);
}

TEST_F(Queries, HitsOnAHugeBoxAreExactToTheMillimetre) {
  // The box is 100 high and centred at y = -50, so its top lies level with the fixture's floor.
  // Where the two overlap either may be the nearest hit, so only the distance is checked; at x =
  // 151.9 the ray is past the floor's edge and this box alone can answer.
  box("Plain", Vec3(0, -50.0f, 0), Vec3(400, 100, 400));
  RaycastHit hit;
  for (const float x : {0.0f, 37.3f, 151.9f}) {
    ASSERT_TRUE(Physics::raycast(Vec3(x, 2, x / 3), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 2, 1e-3f) << x;
  }
}

// Poses reach the world at the next fixed step, as they do for contacts.
TEST_F(Queries, MovedCollidersAreFoundWhereTheyWentAfterTheStep) {
  BoxCollider* post = box("Post", Vec3(0, 5, 0), Vec3(1, 1, 1));
  BoxCollider* gate = box("Gate", Vec3(3, 5, 0), Vec3(1, 1, 1), true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
  ASSERT_EQ(hit.collider.get(), post);
  post->gameObject().setPosition(Vec3(20, 5, 0));
  gate->gameObject().setPosition(Vec3(-20, 5, 0));
  fixedStep();
  ASSERT_TRUE(Physics::raycast(Vec3(20, 20, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider.get(), post);
  ASSERT_TRUE(Physics::raycast(Vec3(-20, 20, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider.get(), gate);
  // The old spot must be empty too: a stale copy of the post at x = 0 would be hit before the
  // floor.
  ASSERT_TRUE(Physics::raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider.get(), floor);
}

// However an object comes to move, the step after puts its colliders there:
// each case builds its objects on a lane of its own (z), lets a step see
// them at x = 0, moves them to x = 20 and expects the collider it returns
// there, and the floor where it was.
TEST_F(Queries, CollidersFollowTheirObjectHoweverItMoves) {
  // build returns the collider to look for and hands back the move through its reference
  // parameter. The move runs after build has returned, so each one captures by value; capturing
  // build's own locals by reference would leave it dangling.
  struct Case {
    const char* what;
    // Builds at x = 0 on lane z; after a step, moves what it built.
    std::function<Collider*(float z, std::function<void()>& move)> build;
  };
  const Case cases[] = {
      {"a static collider moved by its parent",
       [&](float z, std::function<void()>& move) {
         // Only the parent's position is set in the move, so the collider's own object is never
         // written to and the change has to reach it down the hierarchy.
         GameObject* parent = object("Parent", Vec3(0, 5, z));
         Collider* c = object("Child", Vec3(0), parent)->addComponent<BoxCollider>();
         move = [=] { parent->setPosition(Vec3(20, 5, z)); };
         return c;
       }},
      {"moved, read and moved again in one frame",
       [&](float z, std::function<void()>& move) {
         Collider* c = box("Twice", Vec3(0, 5, z), Vec3(1));
         move = [=] {
           c->gameObject().setPosition(Vec3(10, 5, z));
           // The read between the two writes makes the object work out its pose at x = 10. The
           // second write must still count as a move, or the collider would stop there.
           EXPECT_EQ(c->gameObject().position().x, 10);
           c->gameObject().setPosition(Vec3(20, 5, z));
         };
         return c;
       }},
      {"moved while switched off",
       [&](float z, std::function<void()>& move) {
         Collider* c = box("Off", Vec3(0, 5, z), Vec3(1));
         move = [=] {
           c->setEnabled(false);
           c->gameObject().setPosition(Vec3(20, 5, z));
           c->setEnabled(true);
         };
         return c;
       }},
      {"the collider left on an object when its other one went",
       [&](float z, std::function<void()>& move) {
         Collider* c = box("Pair", Vec3(0, 5, z), Vec3(1));
         auto* other = c->gameObject().addComponent<BoxCollider>();
         // The outer box's top is at 5.5 and the inner one's at 5.25, so the ray from above meets
         // c first and the check before the move holds with both enabled.
         other->setSize(Vec3(0.5f));  // inside the first
         move = [=] {
           other->setEnabled(false);
           c->gameObject().setPosition(Vec3(20, 5, z));
         };
         return c;
       }},
      {"a kinematic body moved by its grandparent",
       [&](float z, std::function<void()>& move) {
         GameObject* top = object("Top", Vec3(0, 0, z));
         GameObject* car = object("Car", Vec3(0, 5, 0), object("Middle", Vec3(0), top));
         Collider* c = car->addComponent<BoxCollider>();
         car->addComponent<Rigidbody>()->setIsKinematic(true);
         move = [=] { top->setPosition(Vec3(20, 0, z)); };
         return c;
       }},
      {"a trigger riding a kinematic body",
       [&](float z, std::function<void()>& move) {
         GameObject* car = object("Rider", Vec3(0, 2, z));
         car->addComponent<Rigidbody>()->setIsKinematic(true);
         // Carrier height 2 plus local height 3 puts the gate at y = 5, the same height as the
         // colliders in the other cases.
         auto* gate = object("Gate", Vec3(0, 3, 0), car)->addComponent<BoxCollider>();
         gate->setIsTrigger(true);
         move = [=] { car->setPosition(Vec3(20, 2, z)); };
         return gate;
       }},
      {"a static collider put under an object elsewhere",
       [&](float z, std::function<void()>& move) {
         GameObject* holder = object("Holder", Vec3(20, 0, z));
         Collider* c = box("Loose", Vec3(0, 5, z), Vec3(1));
         move = [=] {
           c->gameObject().setParent(holder, false);
           // Setting the local position after the parent fixes the result: holder (20, 0, z) plus
           // (0, 5, 0) is (20, 5, z), where the shared check looks.
           c->gameObject().setLocalPosition(Vec3(0, 5, 0));
         };
         return c;
       }},
  };
  // Objects of finished cases stay in the scene, so lanes are 5 apart and the 1 m boxes cannot
  // meet a neighbour's ray. Seven cases use z = 5 to 35, still over the floor, which the last cast
  // of each case needs.
  float z = 5;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::function<void()> move;
    Collider* c = k.build(z, move);
    fixedStep();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 20, z), Vec3(0, -1, 0), hit));
    ASSERT_EQ(hit.collider.get(), c) << "before the move";
    move();
    fixedStep();
    ASSERT_TRUE(Physics::raycast(Vec3(20, 20, z), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.get(), c);
    ASSERT_TRUE(Physics::raycast(Vec3(0, 20, z), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.get(), floor);
    z += 5;
  }
}

// A cast for dynamic bodies answers as a plain cast whose hit is then
// checked for a dynamic body: the body's own colliders and triggers riding
// it count, kinematic ones and anything in front of the body do not, and
// bodies switched between kinematic and dynamic, or switched off, count as
// they are now. Each case stands on a lane of its own (z), the ray runs
// along +x from x = 0.
TEST_F(Queries, ACastForDynamicBodiesAnswersAsAPlainCastChecked) {
  struct Case {
    const char* what;
    std::function<void(float z)> build;
    bool want;
  };
  // Gravity is off so that the step before the cast leaves the body at y = 1, on the ray. The body
  // is returned so that a case can switch it after it is built.
  const auto body = [&](const char* name, float x, float z, bool kinematic) {
    Rigidbody* rb = crate(name, Vec3(x, 1, z));
    rb->setIsKinematic(kinematic);
    rb->setUseGravity(false);
    return rb;
  };
  // The carrier sits 3 to the side, its box covering z + 2.5 to z + 3.5, and the gate's offset of
  // -3 brings only the trigger onto the ray. A hit can then come only from the trigger, not from
  // the carrier's own box.
  const auto rider = [&](float x, float z, bool kinematic) {
    Rigidbody* rb = body("Carrier", x, z + 3, kinematic);  // beside the ray
    auto* gate = object("Gate", Vec3(0, 0, -3), &rb->gameObject())->addComponent<BoxCollider>();
    gate->setIsTrigger(true);
  };
  const Case cases[] = {
      {"nothing on the lane", [](float) {}, false},
      {"a dynamic body", [&](float z) { body("Crate", 10, z, false); }, true},
      {"a kinematic body", [&](float z) { body("Car", 10, z, true); }, false},
      {"a wall before a dynamic body",
       [&](float z) {
         box("Wall", Vec3(5, 1, z), Vec3(0.5f, 2, 2));
         body("Crate", 10, z, false);
       },
       false},
      {"a dynamic body before a kinematic one",
       [&](float z) {
         body("Crate", 6, z, false);
         body("Car", 10, z, true);
       },
       true},
      {"a trigger riding a dynamic body", [&](float z) { rider(10, z, false); }, true},
      {"a trigger riding a kinematic body", [&](float z) { rider(10, z, true); }, false},
      {"a kinematic body made dynamic", [&](float z) { body("Car", 10, z, true)->setIsKinematic(false); }, true},
      {"a dynamic body made kinematic", [&](float z) { body("Crate", 10, z, false)->setIsKinematic(true); }, false},
      {"a dynamic body switched off", [&](float z) { body("Crate", 10, z, false)->setEnabled(false); }, false},
  };
  // Lanes are 10 apart to leave room for the carriers beside the ray. The later ones lie beyond
  // the floor's edge at z = 50, which does not matter: the rays run level at y = 1 and nothing
  // here falls.
  float z = 10;
  for (const Case& c : cases) {
    c.build(z);
    fixedStep();
    RaycastHit plain, found;
    const Vec3 from(0, 1, z), along(1, 0, 0);
    // The expected answer is worked out from the plain cast and checked against the table first,
    // so a wrong table entry shows up apart from a wrong dynamic-body cast. The hit's body is read
    // only once the cast has succeeded.
    const bool hitBody =
        Physics::raycast(from, along, plain, 20) && plain.rigidbody.get() && !plain.rigidbody->isKinematic();
    EXPECT_EQ(hitBody, c.want) << c.what << " (the plain cast)";
    EXPECT_EQ(Physics::raycastDynamicBody(from, along, found, 20), c.want) << c.what;
    if (c.want) {
      EXPECT_EQ(found.collider.get(), plain.collider.get()) << c.what;
      // The distances are compared without a tolerance: both casts must report the very same hit,
      // not a nearby one.
      EXPECT_EQ(found.distance, plain.distance) << c.what;
    }
    z += 10;
  }
}

// The object's scale applies to sizes and centres: a unit box centred at
// x = 0.25 on an object scaled 4 x 1 x 1 spans x from -1 to 3.
TEST_F(Queries, TheObjectsScaleAppliesToShapes) {
  GameObject* go = object("Long", Vec3(0, 5, 0));
  go->setLocalScale(Vec3(4, 1, 1));
  go->addComponent<BoxCollider>()->setCenter(Vec3(0.25f, 0, 0));
  RaycastHit hit;
  // The four probes stand 0.1 inside and outside each end of the box. Those outside fall to the
  // floor, so every cast hits something and only the object hit tells the ends apart.
  for (const float x : {-0.9f, 2.9f, 3.1f, -1.1f}) {
    ASSERT_TRUE(Physics::raycast(Vec3(x, 20, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject() == go, x > -1 && x < 3) << x;
    if (hit.gameObject() == go) {
      EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    }
  }
}

TEST_F(Queries, LayerMaskAndTheIgnoreRaycastLayer) {
  BoxCollider* shelf = box("Shelf", Vec3(0, 5, 0), Vec3(2, 1, 2));
  shelf->gameObject().setLayer(8);
  BoxCollider* ghost = box("Ghost", Vec3(0, 8, 0), Vec3(2, 1, 2));
  ghost->gameObject().setLayer(layers::IgnoreRaycast);
  // Layers are read as colliders enter the world.
  shelf->setEnabled(false);
  shelf->setEnabled(true);
  ghost->setEnabled(false);
  ghost->setEnabled(true);
  RaycastHit hit;
  // From the top down the ray meets ghost (8.5), shelf (5.5) and floor (0), so each mask names the
  // highest one it lets through. Clearing bit 8 alone still leaves the ghost, while the default
  // mask leaves the ghost out and gives the shelf.
  struct Case {
    std::uint32_t mask;
    const Collider* expected;
  } cases[] = {
      {layers::DefaultRaycastLayers, shelf},
      {layers::AllLayers, ghost},
      {~(1u << 8), ghost},
      {layers::DefaultRaycastLayers & ~(1u << 8), floor},
      {1u << 8, shelf},
      {0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const bool got = Physics::raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit, kInfinity, c.mask);
    EXPECT_EQ(got, c.expected != nullptr);
    // The hit is shared by all cases, so after a miss it may still hold an earlier case's collider
    // and is not looked at.
    if (got) {
      EXPECT_EQ(hit.collider.get(), c.expected);
    }
  }
}

TEST_F(Queries, TriggersAreHitUnlessTheWorldSaysNot) {
  BoxCollider* gate = box("Gate", Vec3(0, 5, 0), Vec3(2, 2, 2), true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider.get(), gate);
  // No step follows the switch, so it has to act on the very next cast.
  Physics::setQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider.get(), floor);
}

TEST_F(Queries, TheWheelCastSkipsItsOwnBodyAndEveryTrigger) {
  Rigidbody* truck = crate("Truck", Vec3(0, 2, 0));
  box("Gate", Vec3(0, 0.5f, 0), Vec3(2, 1, 2), true);
  PhysicsBridge& world = engine.physics();
  RaycastHit hit;
  // The vector gives direction and reach together, as there is no length argument. The ray starts
  // inside the truck and crosses the gate, whose top at y = 1 would read 1; the floor reads 2, in
  // world units and not as a fraction of the 5.
  ASSERT_TRUE(world.raycastIgnoring(Vec3(0, 2, 0), Vec3(0, -5, 0), truck, hit));
  EXPECT_EQ(hit.collider.get(), floor);
  EXPECT_NEAR(hit.distance, 2, 1e-3f);
  ASSERT_TRUE(world.raycastIgnoring(Vec3(0, 5, 0), Vec3(0, -5, 0), nullptr, hit));
  EXPECT_EQ(hit.rigidbody.get(), truck);
}

TEST_F(Queries, ACameraRayFindsWhatIsUnderTheScreenPoint) {
  GameObject* cam = object("Camera", Vec3(0, 10, -10));
  cam->setEulerAngles(Vec3(45, 0, 0));
  Camera* camera = cam->addComponent<Camera>();
  Rigidbody* rb = crate("Crate", Vec3(0, 0.5f, 0));
  RaycastHit hit;
  // Projecting the crate's centre to the screen and casting back through that point makes the test
  // independent of the screen size. The crate lies about 43.5 degrees below the camera's level, so
  // the 45 degree pitch puts it near the middle of the view.
  ASSERT_TRUE(Physics::raycast(camera->screenPointToRay(Vec2(camera->worldToScreenPoint(Vec3(0, 0.5f, 0)))), hit));
  EXPECT_EQ(hit.rigidbody.get(), rb);
}

TEST(PlaneRaycast, FrontBehindAndParallel) {
  // The normal comes first, then a point on the plane: this is the plane y = 1, and the normal of
  // length 2 is brought to unit length. That is why a ray down from y = 5 enters at 4.
  const Plane ground(Vec3(0, 2, 0), Vec3(0, 1, 0));
  struct Case {
    Ray ray;
    bool hit;
    float enter;
  } cases[] = {
      {{Vec3(0, 5, 0), Vec3(0, -1, 0)}, true, 4},
      {{Vec3(0, 5, 0), Vec3(0, 1, 0)}, false, -4},
      {{Vec3(0, 5, 0), Vec3(1, 0, 0)}, false, 0},
      {{Vec3(3, -1, 0), glm::normalize(Vec3(1, 1, 0))}, true, 2 * std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    // Preset to a value no case expects, so the checks also prove that a miss writes it: negative
    // when the plane is behind the ray, 0 when parallel. In the last case the ray climbs 2 at a
    // slope of 1 / sqrt(2) per unit, giving 2 * sqrt(2).
    float enter = 99;
    EXPECT_EQ(ground.raycast(c.ray, enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-4f);
  }
  // Height 3 less the plane's 1 is 2; a normal left at length 2 would give 4.
  EXPECT_NEAR(ground.getDistanceToPoint(Vec3(7, 3, 1)), 2, 1e-5f);
}

}  // namespace
}  // namespace dc
