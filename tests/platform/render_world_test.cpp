// The render world: the live render-state components the window's renderer
// walks, kept as they are enabled, disabled, deactivated and destroyed.
#include "platform/media/render_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine_steps.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"

namespace dc {
namespace {

// These tests check that the engine's render lists follow component state. The fixture runs a
// scene holding one root, and objects made by the tests hang below it, so switching the root off
// reaches them all. Each test changes enabled or active flags, or destroys objects, then reads the
// lists through engine.renderWorld(). Flag changes are checked at once, while a destroyed object
// is checked after a frame has run.
struct RenderWorldTest : ::testing::Test {
  Engine engine{EngineConfig::codeOnly()};
  GameObject* root = nullptr;

  void SetUp() override {
    auto scene = std::make_unique<Scene>("Test", 0);
    root = scene->addRoot(std::make_unique<GameObject>("Root"));
    engine.runScene(std::move(scene));
  }
  void TearDown() override { Log::clear(); }
  GameObject* object(const char* name, GameObject* parent = nullptr) {
    GameObject* g = GameObject::create(name);
    g->setParent(parent ? parent : root);
    return g;
  }
  // A set ignores order, which suits a list that is free to reorder, but it also swallows
  // duplicates, so callers must compare the sizes as well.
  template <class T>
  static std::set<const T*> listed(std::span<T* const> list) {
    return {list.begin(), list.end()};
  }
};

TEST_F(RenderWorldTest, EachKindIsListedWhileLiveAndLeavesWhenNot) {
  const RenderWorld& world = engine.renderWorld();
  GameObject* g = object("Thing");
  auto* renderer = g->addComponent<Renderer>();
  auto* line = g->addComponent<LineRenderer>();
  auto* camera = g->addComponent<Camera>();
  auto* text = g->addComponent<TextMesh3D>();
  auto* particles = g->addComponent<ParticleSystem>();
  // The sizes are read afresh at each call, so one lambda serves before and after every change.
  const auto counts = [&] {
    return std::vector<std::size_t>{world.renderers().size(), world.lines().size(), world.cameras().size(),
                                    world.texts().size(), world.particles().size()};
  };
  const std::vector<std::size_t> all(5, 1), none(5, 0);
  EXPECT_EQ(counts(), all);
  EXPECT_EQ(world.renderers()[0], renderer);
  EXPECT_EQ(world.lines()[0], line);
  EXPECT_EQ(world.cameras()[0], camera);
  EXPECT_EQ(world.texts()[0], text);
  EXPECT_EQ(world.particles()[0], particles);

  for (Component* c : std::initializer_list<Component*>{renderer, line, camera, text, particles}) c->setEnabled(false);
  EXPECT_EQ(counts(), none) << "disabled";
  for (Component* c : std::initializer_list<Component*>{renderer, line, camera, text, particles}) c->setEnabled(true);
  EXPECT_EQ(counts(), all);
  root->setActive(false);
  EXPECT_EQ(counts(), none) << "an inactive ancestor";
  root->setActive(true);
  EXPECT_EQ(counts(), all);
  GameObject::destroy(g);
  test::steps(engine, 1);
  EXPECT_EQ(counts(), none) << "destroyed";
}

TEST_F(RenderWorldTest, AnInactiveTreeJoinsWhenItIsFirstActivated) {
  GameObject* parent = object("Parent");
  parent->setActive(false);
  // The renderer is added while its parent is already inactive, so it has never been live before
  // the activation below.
  object("Child", parent)->addComponent<Renderer>();
  EXPECT_TRUE(engine.renderWorld().renderers().empty());
  parent->setActive(true);
  EXPECT_EQ(engine.renderWorld().renderers().size(), 1u);
}

// Removals move the last entry into the hole: whatever the order of joins
// and leaves, the list holds exactly the live renderers, each once.
TEST_F(RenderWorldTest, ManyJoinsAndLeavesKeepTheListExact) {
  std::vector<Renderer*> all;
  for (int i = 0; i < 24; ++i) all.push_back(object("R")->addComponent<Renderer>());
  std::set<const Renderer*> live(all.begin(), all.end());
  // The fixed seed makes the sequence of operations repeat on every run, so a failing step number
  // can be reproduced.
  std::mt19937 pick(7);
  for (int step = 0; step < 400; ++step) {
    Renderer* r = all[pick() % all.size()];
    switch (pick() % 3) {
      case 0:
        r->setEnabled(!r->enabled());
        break;
      case 1:
        r->gameObject().setActive(!r->gameObject().activeSelf());
        break;
      default:
        // This branch is taken in about one step in 24 (a third of an eighth), so some 17 of the
        // 400 steps replace a renderer.
        if (pick() % 8 == 0) {  // now and then one goes for good, and a new one comes
          GameObject::destroy(&r->gameObject());
          test::steps(engine, 1);
          std::erase(all, r);
          live.erase(r);
          all.push_back(object("R")->addComponent<Renderer>());
          // The old pointer is dead after the frame above, and the check after the switch reads r,
          // so r must move to the newcomer.
          r = all.back();
        }
        break;
    }
    // The two flags toggle independently: a disabled renderer whose object becomes active again is
    // still not live.
    if (r->isActiveAndEnabled()) {
      live.insert(r);
    } else {
      live.erase(r);
    }
    const auto list = engine.renderWorld().renderers();
    // The size goes first because the set comparison alone would miss a renderer listed twice.
    ASSERT_EQ(list.size(), live.size()) << "step " << step;
    ASSERT_EQ(listed(list), live) << "step " << step;
  }
}

}  // namespace
}  // namespace dc
