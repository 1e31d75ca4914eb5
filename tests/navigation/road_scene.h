#pragma once
// Navigation tests' fixture: a scene built in code with "road"-tagged boxes
// laid flat on the ground, and a check that a point lies on one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/code_scene.h"
#include "platform/bodies/box_collider.h"
#include "platform/core/log.h"
#include "platform/navmesh/nav_mesh.h"

namespace dc::test {

struct RoadRect {
  float x0, z0, x1, z1;  // the road's footprint
};

class RoadScene : public CodeScene {
 protected:
  RoadScene() : CodeScene(0.02) {}

  // A road slab 0.1 m thick, its top at y = 0.05.
  GameObject* road(const RoadRect& r, const std::string& name = "Road") {
    GameObject* g = obj(name);
    g->setTag("road");
    g->setPosition(Vec3((r.x0 + r.x1) / 2, 0, (r.z0 + r.z1) / 2));
    g->setLocalScale(Vec3(r.x1 - r.x0, 0.1f, r.z1 - r.z0));
    g->addComponent<BoxCollider>();
    roads.push_back(r);
    return g;
  }
  // A U of three 10 m wide roads: south along x, east along z, north along x.
  void uRoads() {
    road({0, -5, 100, 5});
    road({95, -5, 105, 105});
    road({0, 95, 100, 105});
  }
  bool onRoad(const Vec3& p, float slack = 0.01f) const {
    for (const RoadRect& r : roads)
      if (p.x >= r.x0 - slack && p.x <= r.x1 + slack && p.z >= r.z0 - slack && p.z <= r.z1 + slack &&
          std::abs(p.y - 0.05f) < 0.5f)
        return true;
    return false;
  }
  static NavMeshPath path(const Vec3& from, const Vec3& to, int mask = NavMesh::AllAreas) {
    NavMeshPath p;
    NavMesh::calculatePath(from, to, mask, p);
    return p;
  }

  std::vector<RoadRect> roads;
};

}  // namespace dc::test
