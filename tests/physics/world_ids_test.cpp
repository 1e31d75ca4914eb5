// The physics world on its own, with no object or component: bodies and
// shapes from plain definitions, ids that go stale as their slot is freed,
// and contact events handed out by id after the step.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "platform/physics/physics_world.h"

namespace dc {
namespace {

// A host whose objects stay where they were placed: body i's object at
// bodyAt[i], a shape's centre at its object's position, shapes belonging to
// the body shapeOn names.
struct FixedHost final : PhysicsHost {
  std::map<int, Vec3> bodyAt, shapeAt;
  std::map<int, BodyId> shapeOn;
  std::uint64_t made = 0;  // shapes' order

  void bodyObject(BodyId b, Vec3& p, Quat& q, Vec3& scale) const override {
    p = bodyAt.at(b.index);
    q = Quat(1, 0, 0, 0);
    scale = Vec3(1);
  }
  void shapeObject(ShapeId s, Vec3& p, Quat& q, Vec3& center, Vec3& scale) const override {
    p = center = shapeAt.at(s.index);
    q = Quat(1, 0, 0, 0);
    scale = Vec3(1);
  }
  BodyId shapeBody(ShapeId s) const override {
    const auto it = shapeOn.find(s.index);
    return it == shapeOn.end() ? BodyId{} : it->second;
  }
  bool hingeBuild(HingeId, HingeBuild&, bool& never) const override {
    never = true;
    return false;
  }
  bool meshData(std::string_view, std::span<const float>&, std::span<const int>&) const override { return false; }
  void shapeStandsAlone(ShapeId, bool) override {}
  void noMesh(ShapeId) override {}
  void putBackNonFinite(BodyId) override {}
};

struct WorldIds : ::testing::Test {
  FixedHost host;
  PhysicsWorld world{host};

  BodyId crate(const Vec3& at) {
    BodyDef d;
    d.position = at;
    const BodyId b = world.addBody(d);
    host.bodyAt[b.index] = at;
    ShapeDef shape;
    shape.order = ++host.made;
    const ShapeId s = world.addShape(shape);
    host.shapeAt[s.index] = at;
    host.shapeOn[s.index] = b;
    return b;
  }
  ShapeId ground() {
    ShapeDef d;
    d.size = Vec3(20, 1, 20);
    d.order = ++host.made;
    const ShapeId s = world.addShape(d);
    host.shapeAt[s.index] = Vec3(0, -0.5f, 0);
    return s;
  }
};

TEST_F(WorldIds, AnIdGoesStaleWhenItsSlotIsFreedAndReused) {
  const BodyId first = crate(Vec3(0, 5, 0));
  world.settle();
  ASSERT_TRUE(world.isLive(first));
  world.removeBody(first);
  EXPECT_FALSE(world.isLive(first));
  const BodyId second = crate(Vec3(3, 5, 0));
  EXPECT_EQ(second.index, first.index) << "the freed slot is taken again";
  EXPECT_NE(second.generation, first.generation);
  EXPECT_FALSE(world.isLive(first)) << "the old id names nothing, not the new body";
  EXPECT_TRUE(world.isLive(second));
  world.removeBody(first);  // a stale id changes nothing
  EXPECT_TRUE(world.isLive(second));
  EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(WorldIds, ContactEventsNameTheShapesAndDieWithThem) {
  const ShapeId floor = ground();
  const BodyId body = crate(Vec3(0, 0.45f, 0));
  bool entered = false;
  ShapeId other;
  for (int i = 0; i < 10 && !entered; ++i) {
    world.step(1.0f / 60);
    for (const ContactEvent& e : world.contactEvents())
      if (e.phase == ContactEvent::Phase::Enter && world.contactLive(e)) {
        entered = true;
        EXPECT_TRUE(e.a == floor || e.b == floor);
        other = e.a == floor ? e.b : e.a;
      }
  }
  ASSERT_TRUE(entered);
  EXPECT_EQ(world.shapeBody(other), body);
  world.step(1.0f / 60);
  ASSERT_FALSE(world.contactEvents().empty());
  const ContactEvent stay = world.contactEvents().front();
  EXPECT_EQ(stay.phase, ContactEvent::Phase::Stay);
  world.removeShape(other);
  EXPECT_FALSE(world.contactLive(stay)) << "a pair whose shape left is not raised";
}

}  // namespace
}  // namespace dc
