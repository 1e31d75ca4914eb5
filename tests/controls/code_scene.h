#pragma once
// The fixture of the controls' tests that build their scene in code: an
// engine without a build list, objects added to the scene being built until
// run(), then frames of one fixed length.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/runtime.h"
#include "state/game_constants.h"

namespace dc::test {

class CodeScene : public ::testing::Test {
 protected:
  explicit CodeScene(double frame = 1.0 / 60) : frame_(frame) {}

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Scene> pending;  // the scene being built, until run()

  void TearDown() override {
    engine.reset();
    GameConstants::resetToInitialValues();
    Log::clear();
  }
  // A fresh engine and an empty scene to build (at that build index).
  void open(const EngineConfig& config = EngineConfig::codeOnly(), int buildIndex = 0) {
    engine.reset();
    GameConstants::resetToInitialValues();
    Log::clear();
    engine = std::make_unique<Engine>(config);
    pending = std::make_unique<Scene>("Test", buildIndex);
  }
  static EngineConfig screen(int width, int height) {
    EngineConfig c = EngineConfig::codeOnly();
    c.screenWidth = width;
    c.screenHeight = height;
    return c;
  }
  // Before run() into the scene being built, afterwards into the running one.
  GameObject* obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* g = pending ? pending->addRoot(std::make_unique<GameObject>(name)) : GameObject::create(name);
    if (parent) g->setParent(parent, false);
    g->setActive(active);
    return g;
  }
  void run(int frames = 1) {
    engine->runScene(std::move(pending));
    steps(frames);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(frame_);
  }
  void seconds(double s) { steps(static_cast<int>(s / frame_ + 0.5)); }
  double frameTime() const { return frame_; }

 private:
  double frame_;
};

}  // namespace dc::test
