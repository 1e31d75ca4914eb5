// Cached world transforms against a recomputation from the local values up
// the parent chain, after moves at every depth, reparenting, and moves made
// while parts of a hierarchy are still stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace dc {
namespace {

// ---- the straightforward recomputation

glm::mat4 localMatrix(const GameObject& g) {
  // The factors apply right to left, so a point is scaled first, then rotated, then moved.
  // Swapping the order would scale or turn the offset as well.
  return glm::translate(glm::mat4(1), g.localPosition()) * glm::mat4_cast(g.localRotation()) *
         glm::scale(glm::mat4(1), g.localScale());
}
// Recurses up to the root with the parent's matrix on the left, and reads nothing but local
// values. No cached world value enters the expected result, so a stale cache cannot agree with it
// by accident.
glm::mat4 refMatrix(const GameObject& g) {
  return g.parent() ? refMatrix(*g.parent()) * localMatrix(g) : localMatrix(g);
}
// Rotations are multiplied on their own rather than taken out of refMatrix, because a rotated
// child under a non-uniformly scaled parent gives a sheared matrix that holds no clean rotation.
Quat refRotation(const GameObject& g) {
  return g.parent() ? refRotation(*g.parent()) * g.localRotation() : g.localRotation();
}
// Multiplies the scales component by component and ignores the rotations between levels, which is
// the meaning that lossyScale is held to here.
Vec3 refScale(const GameObject& g) { return g.parent() ? refScale(*g.parent()) * g.localScale() : g.localScale(); }

constexpr float kTol = 1e-4f;

// The tolerance is absolute for expected values up to 1 and relative above that: a wanted 100
// allows 0.01, a wanted 0.2 allows 0.0001. Far-off positions would otherwise fail on float
// rounding alone.
void expectNear(const Vec3& got, const Vec3& want, const std::string& what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(got[i], want[i], kTol * std::max(1.0f, std::abs(want[i]))) << what << "[" << i << "]";
}
// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped.
// For unit quaternions the result is 1 when the rotations match.
void expectSameRotation(const Quat& got, const Quat& want, const std::string& what) {
  EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, kTol) << what;
}
// Compares the upper three rows of the four columns. The conversion to Vec3 drops the bottom row.
void expectNear(const glm::mat4& got, const glm::mat4& want, const std::string& what) {
  for (int c = 0; c < 4; ++c) expectNear(Vec3(got[c]), Vec3(want[c]), what + " column " + std::to_string(c));
}

// ---- scripted moves

enum class Op {
  LocalPosition,
  LocalEuler,
  LocalScale,
  Position,     // world position
  Euler,        // world rotation
  ParentKeep,   // setParent(other, true); world pose must be unchanged
  ParentLocal,  // setParent(other, false); local values must be unchanged
  Read,         // reads one object only, leaving the rest of the tree as it was
  Check,        // compares every object, deepest first
};

constexpr int kNone = -1;

struct Step {
  Op op;
  // An index into the fixture's objects. It must be valid even for Check, which ignores the
  // object, because run() looks it up before it switches on the op.
  int target;
  Vec3 v{0};
  int other = kNone;  // new parent for the Parent ops
};

struct Case {
  const char* name;
  std::vector<Step> steps;  // every case ends with a full check
};
// GoogleTest finds this overload by argument lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Objects: 0 A (root) > 1 B > 2 C > 3 D, 0 A > 4 E, 5 F (root) > 6 G.
constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6;

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"LeafMovesLocallyAndInTheWorld",
       {{Op::LocalPosition, D, {1, 2, 3}},
        {Op::Check, 0},
        {Op::Position, D, {-4, 0.5f, 9}},
        {Op::Check, 0},
        {Op::Euler, D, {15, 200, -30}},
        {Op::Check, 0},
        {Op::LocalScale, D, {3, 1, 0.5f}}}},
      {"ChildReadAfterGrandparentMoved",
       {{Op::Check, 0},
        {Op::LocalPosition, A, {5, -1, 2}},
        {Op::Read, C},
        {Op::LocalEuler, A, {0, 45, 10}},
        {Op::Read, D}}},
      {"MovesAtEveryDepthWithoutReadsBetween",
       {{Op::LocalEuler, A, {10, 20, 30}},
        {Op::LocalScale, B, {2, 0.5f, 1}},
        {Op::LocalPosition, C, {0, 3, 0}},
        {Op::Position, D, {7, 7, 7}},
        {Op::LocalPosition, A, {-2, 0, 0}}}},
      {"AncestorMovesWhileTheTreeIsPartlyFresh",
       {{Op::LocalEuler, A, {0, 90, 0}},
        {Op::Read, B},  // A and B fresh, C and D still stale
        {Op::LocalScale, A, {1, 2, 3}},
        {Op::Read, C},
        {Op::LocalPosition, B, {0, 0, 4}},
        {Op::Read, E},
        {Op::LocalEuler, A, {30, 0, 0}}}},
      {"WorldSettersUnderRotatedScaledParents",
       {{Op::Position, C, {1, 1, 1}},
        {Op::Euler, C, {0, 0, 90}},
        {Op::Check, 0},
        {Op::LocalScale, B, {1, 4, 1}},
        {Op::Position, D, {0, -2, 5}},
        {Op::Euler, D, {45, 45, 0}}}},
      {"ReparentKeepingTheWorldPose",
       {{Op::ParentKeep, C, {}, G}, {Op::Check, 0}, {Op::LocalPosition, F, {0, 10, 0}}, {Op::Read, D}}},
      {"ReparentKeepingTheLocalValues",
       {{Op::Check, 0}, {Op::ParentLocal, D, {}, E}, {Op::Read, D}, {Op::LocalEuler, E, {0, 0, 45}}}},
      {"ToTheRootAndBack",
       {{Op::ParentKeep, B, {}, kNone},
        {Op::LocalPosition, A, {100, 0, 0}},  // B no longer follows A
        {Op::Check, 0},
        {Op::ParentKeep, B, {}, F},
        {Op::ParentLocal, C, {}, kNone}}},
      {"ReparentUnderAStaleParent",
       {{Op::Check, 0}, {Op::LocalEuler, G, {0, 30, 0}}, {Op::ParentKeep, C, {}, G}, {Op::LocalScale, F, {2, 2, 2}}}},
  };
  return all;
}

struct TransformTable : ::testing::TestWithParam<Case> {
  Engine engine{EngineConfig::codeOnly()};
  std::array<GameObject*, 7> objs{};

  void SetUp() override {
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G"};
    // A parent's index is lower than its child's, so the parent already exists when the loop links
    // the two.
    const int parents[] = {kNone, A, B, C, A, kNone, F};
    for (int i = 0; i < 7; ++i) {
      objs[i] = GameObject::create(names[i]);
      if (parents[i] != kNone) objs[i]->setParent(objs[parents[i]], false);
      // Distinct, non-uniform local transforms so every term of the chain counts.
      const float f = static_cast<float>(i + 1);
      // For D, f is 4: position (4, -2, -2), angles (40, 100, -60), scale (1.4, 1.1, 1).
      objs[i]->setLocalPosition({f, -0.5f * f, 2 - f});
      objs[i]->setLocalEulerAngles({10 * f, 25 * f, -15 * f});
      objs[i]->setLocalScale({1 + 0.1f * f, 1.5f - 0.1f * f, 1});
    }
  }

  void checkOne(const GameObject& g) {
    const std::string n = g.name();
    const glm::mat4 m = refMatrix(g);
    expectNear(g.position(), Vec3(m[3]), n + " position");
    expectSameRotation(g.rotation(), refRotation(g), n + " rotation");
    expectNear(g.lossyScale(), refScale(g), n + " lossyScale");
    expectNear(g.localToWorld(), m, n + " localToWorld");
    const Vec3 p(0.3f, -2, 5);
    // The 1 in the fourth component makes the translation count; with 0 the point would be treated
    // as a direction.
    expectNear(g.transformPoint(p), Vec3(m * Vec4(p, 1)), n + " transformPoint");
    expectNear(g.inverseTransformPoint(p), Vec3(glm::inverse(m) * Vec4(p, 1)), n + " inverseTransformPoint");
  }
  void checkAll() {
    for (int i : {D, C, G, E, B, F, A}) checkOne(*objs[i]);  // deepest first: reads refresh up the chain
  }

  void run(const Step& s) {
    GameObject& g = *objs[s.target];
    // kNone becomes a null parent, which detaches the object and makes it a root.
    GameObject* other = s.other == kNone ? nullptr : objs[s.other];
    switch (s.op) {
      case Op::LocalPosition:
        g.setLocalPosition(s.v);
        break;
      case Op::LocalEuler:
        g.setLocalEulerAngles(s.v);
        break;
      case Op::LocalScale:
        g.setLocalScale(s.v);
        break;
      case Op::Position:
        g.setPosition(s.v);
        // Checks the setter against the requested value at once. Whether the new local values also
        // reproduce it through the parents is left to the later checkOne calls.
        expectNear(g.position(), s.v, g.name() + " position after setPosition");
        break;
      case Op::Euler:
        g.setEulerAngles(s.v);
        expectSameRotation(g.rotation(), quatFromEuler(s.v), g.name() + " rotation after setEulerAngles");
        break;
      case Op::ParentKeep: {
        // The pose must be read before setParent, since it is the expected value afterwards. These
        // reads touch the object and its old parents but not the new parent, which can therefore
        // still be stale when setParent needs its world pose.
        const Vec3 p = g.position(), sc = g.lossyScale();
        const Quat r = g.rotation();
        g.setParent(other, true);
        ASSERT_EQ(g.parent(), other);
        expectNear(g.position(), p, g.name() + " position kept");
        expectSameRotation(g.rotation(), r, g.name() + " rotation kept");
        // Only position, rotation and lossyScale are compared. The full matrix may change, because
        // the shear from rotated, non-uniform scales differs between the old and the new parents.
        expectNear(g.lossyScale(), sc, g.name() + " lossyScale kept");
        break;
      }
      case Op::ParentLocal: {
        const Vec3 lp = g.localPosition(), ls = g.localScale();
        const Quat lr = g.localRotation();
        g.setParent(other, false);
        ASSERT_EQ(g.parent(), other);
        // Exact comparison, without a tolerance: the local values must be left alone, not
        // converted to world space and back.
        EXPECT_EQ(g.localPosition(), lp);
        EXPECT_EQ(g.localRotation(), lr);
        EXPECT_EQ(g.localScale(), ls);
        break;
      }
      case Op::Read:
        checkOne(g);
        break;
      case Op::Check:
        checkAll();
        break;
    }
  }
};

TEST_P(TransformTable, CachedValuesMatchTheParentChain) {
  const Case& c = GetParam();
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    run(c.steps[i]);
    // A failed ASSERT inside run() returns from run() only, so the loop has to stop here itself;
    // later steps would work on a wrong hierarchy.
    if (HasFatalFailure()) return;
  }
  checkAll();
}

INSTANTIATE_TEST_SUITE_P(Moves, TransformTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A subtree moved to another scene keeps its pose and still follows its root.
TEST(Transform, SubtreeFollowsItsRootIntoThePersistentScene) {
  Engine engine{EngineConfig::codeOnly()};
  engine.runScene(std::make_unique<Scene>("Level", 0));
  GameObject* root = GameObject::create("Root");
  GameObject* leaf = GameObject::create("Leaf");
  leaf->setParent(root, false);
  root->setLocalPosition({1, 2, 3});
  leaf->setLocalPosition({0, 0, 1});
  const Vec3 before = leaf->position();
  // Called on the child, yet the root is what the next line checks: the whole tree has to change
  // scene, or the leaf would lose its parent.
  GameObject::dontDestroyOnLoad(leaf);
  ASSERT_EQ(root->scene(), &engine.persistentScene());
  expectNear(leaf->position(), before, "leaf after the move");
  // The leaf was at (1, 2, 4), one unit from its root along z. Turning the root after the move
  // shows that the link still passes changes down.
  root->setLocalEulerAngles({0, 90, 0});
  expectNear(leaf->position(), Vec3(refMatrix(*leaf)[3]), "leaf after its root turned");
}

}  // namespace
}  // namespace dc
