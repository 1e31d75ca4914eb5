#pragma once
// The road surfaces of the running scene, read once from its active
// "road"-tagged boxes, and whether a point lies on one of them.
#include <cmath>
#include <vector>

#include "platform/bodies/box_collider.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace dc::test {

class CityRoads {
 public:
  explicit CityRoads(Engine& engine) {
    engine.forEachObject([this](GameObject& go) {
      if (!go.compareTag("road") || !go.activeInHierarchy()) return;
      for (const BoxCollider* b : go.getComponents<BoxCollider>())
        boxes_.push_back({glm::inverse(go.localToWorld()), b->center(), b->size() * 0.5f});
    });
  }

  bool empty() const { return boxes_.empty(); }

  // On a road's top face, up to a few centimetres off its edge (the boxes
  // are scaled: the slack is in world metres on the footprint).
  bool onRoad(const Vec3& p) const {
    for (const Box& r : boxes_) {
      const Vec3 local = Vec3(r.toBox * Vec4(p, 1)) - r.centre;
      const Vec3 scale(1 / glm::length(Vec3(r.toBox[0])), 1 / glm::length(Vec3(r.toBox[1])),
                       1 / glm::length(Vec3(r.toBox[2])));
      const Vec3 out = (glm::abs(local) - r.half) * scale;  // metres outside each face
      if (out.x < 0.05f && out.z < 0.05f && std::abs((local.y - r.half.y) * scale.y) < 0.5f) return true;
    }
    return false;
  }

 private:
  struct Box {
    glm::mat4 toBox;  // world to the box's object
    Vec3 centre, half;
  };
  std::vector<Box> boxes_;
};

}  // namespace dc::test
