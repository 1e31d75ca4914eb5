#pragma once
// The machinery tests' scene: tests/machinery/job_site.json over the real
// prefabs and assets. Both garbage trucks stand on a flat ground beside a
// drum and a bucket, with the garbage yard to the north; the scene wires
// trucks, job sites and yard together as a level does. Frames of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "controls/vehicle_touch_input.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "state/career_task.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {

class JobSite {
 public:
  static constexpr double kFrame = 1.0 / 60;

  explicit JobSite(std::string_view mode = ids::mode::Career) {
    GameConstants::resetToInitialValues();
    CareerTask::done = false;
    Log::clear();
    GameConstants::gameMode = mode;
    GameConstants::controls = ids::controls::Arrow;
    GameConstants::divider = 4;
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine_ = std::make_unique<Engine>(c);
    const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "job_site.json";
    engine_->runScene(engine_->loader().loadSceneFile(file, "JobSite", 0));
    frame();
  }
  ~JobSite() {
    engine_.reset();
    GameConstants::resetToInitialValues();
    CareerTask::done = false;
  }

  Engine& engine() { return *engine_; }
  double time() const { return engine_->time(); }

  GameObject* find(const std::string& path) const {
    Scene* s = engine_->activeScene();
    return s ? s->findPath(path) : nullptr;
  }
  template <class T>
  T* get(const std::string& path) const {
    GameObject* g = find(path);
    return g ? g->getComponent<T>() : nullptr;
  }
  bool active(const std::string& path) const {
    GameObject* g = find(path);
    return g && g->activeInHierarchy();
  }
  bool kinematic(const std::string& truck) const { return get<Rigidbody>(truck)->isKinematic(); }
  bool armed(const std::string& trigger) const { return active(trigger) && get<BoxCollider>(trigger)->enabled(); }
  float progress() const { return get<Slider>("Ui/Progress")->value; }

  void frame() { engine_->step(kFrame); }
  void run(double seconds) {
    for (long i = std::lround(seconds / kFrame); i > 0; --i) frame();
  }
  // Frames until `done` holds; the game time it took, or -1 after `limit` seconds of frames.
  template <class F>
  double runUntil(F&& done, double limit) {
    const double start = time();
    for (long i = std::lround(limit / kFrame); i > 0; --i) {
      if (done()) return time() - start;
      frame();
    }
    return done() ? time() - start : -1;
  }

  // The truck's pedal, through its input component as the HUD does it.
  void pedal(const std::string& truck, float value) { get<VehicleTouchInput>(truck)->hookAccelrateAxis(value); }
  // Puts a truck at rest at a point, heading along +z (0) or -z (180).
  void place(const std::string& truck, Vec3 at, float heading) {
    GameObject* t = find(truck);
    t->setPosition(at);
    t->setEulerAngles(Vec3(0, heading, 0));
    get<Rigidbody>(truck)->setVelocity(Vec3(0));
    get<Rigidbody>(truck)->setAngularVelocity(Vec3(0));
  }
  // Drives on the pedal until `done`, then lets go; the game time it took, or -1.
  template <class F>
  double driveUntil(const std::string& truck, float pedalValue, F&& done, double limit) {
    pedal(truck, pedalValue);
    const double t = runUntil(done, limit);
    pedal(truck, 0);
    return t;
  }
  void click(const std::string& button) { EXPECT_TRUE(get<Button>(button)->click()) << button; }
  void pointer(const std::string& widget, EventTriggerType type) {
    get<EventTrigger>(widget)->raise(type, PointerEventData{});
  }

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace dc::test
