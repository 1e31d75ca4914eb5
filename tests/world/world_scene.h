#pragma once
// Scenes built in code for the traffic and prop tests: an engine with one
// physics step a frame and no gravity, so bodies stay where they are put.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/code_scene.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/rigidbody.h"
#include "platform/runtime.h"
#include "platform/traffic/traffic_light_group.h"
#include "platform/traffic/traffic_light_manager.h"
#include "platform/traffic/traffic_stop_line.h"
#include "platform/traffic/waypoint_mover.h"

namespace dc::test {

inline constexpr double kFrame = 1.0 / 50;

class WorldScene : public CodeScene {
 protected:
  WorldScene() : CodeScene(kFrame) {}
  void SetUp() override {
    EngineConfig cfg = EngineConfig::codeOnly();
    cfg.fixedDeltaTime = kFrame;
    open(cfg);
  }
  void run(int frames = 1) {
    CodeScene::run(0);
    Physics::setGravity(Vec3(0));
    steps(frames);
  }

  GameObject* box(const std::string& name, Vec3 at, Vec3 size, const char* body = nullptr) {
    GameObject* g = obj(name);
    g->setLocalPosition(at);
    g->addComponent<BoxCollider>()->setSize(size);
    if (body) {
      auto* rb = g->addComponent<Rigidbody>();
      rb->setIsKinematic(std::string(body) == "kinematic");
    }
    return g;
  }
  // A closed route through the points, optionally with a stop line at one.
  GameObject* route(const std::string& name, const std::vector<Vec3>& points, int stopAt = -1,
                    TrafficLightGroup* group = nullptr, bool northSouth = true) {
    GameObject* r = obj(name);
    for (std::size_t i = 0; i < points.size(); ++i) {
      GameObject* w = obj("Waypoint", r);
      w->setLocalPosition(points[i]);
      if (static_cast<int>(i) == stopAt) {
        auto* line = w->addComponent<TrafficStopLine>();
        line->group = Ref<TrafficLightGroup>(group);
        line->northSouth = northSouth;
      }
    }
    return r;
  }
  WaypointMover* car(const std::string& name, GameObject* onRoute, int start, float speed = 10) {
    GameObject* g = box(name, Vec3(0), Vec3(2, 1.5f, 4.5f), "kinematic");
    g->setTag("TrafficCar");
    auto* m = g->addComponent<WaypointMover>();
    m->route = Ref<GameObject>(onRoute);
    m->startWaypoint = start;
    m->speed = speed;
    return m;
  }
};

}  // namespace dc::test
