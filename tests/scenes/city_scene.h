#pragma once
// The career city as its tests read it back: the scene loaded from the real
// assets, every box collider as a world box, and the road network rebuilt
// from the road slabs (a Junction where streets cross, a Road or Bridge
// between two junctions).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/bodies/box_collider.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/traffic/waypoint_mover.h"

namespace dc::test {

inline const std::filesystem::path kAssets = DUSTCART_ASSETS_DIR;
inline constexpr float kRoadTop = 0.05f;
inline constexpr float kLaneOffset = 3, kParkingOffset = 6.5f, kLaneHalfWidth = 2;
inline constexpr float kClearance = 6;
inline constexpr float kEps = 0.01f;

// A box collider's world bounds (slabs are axis-aligned; anything turned is
// bounded by its corners).
struct WorldBox {
  const GameObject* object;
  Vec3 min, max;
  bool trigger;
  const std::string& tag() const { return object->tag(); }
  Vec3 centre() const { return (min + max) * 0.5f; }
};

inline WorldBox worldBox(const BoxCollider& c) {
  const GameObject& g = c.gameObject();
  const Vec3 h = c.size() * 0.5f;
  Vec3 lo(1e30f), hi(-1e30f);
  for (float x : {-h.x, h.x})
    for (float y : {-h.y, h.y})
      for (float z : {-h.z, h.z}) {
        const Vec3 p = g.transformPoint(c.center() + Vec3(x, y, z));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
  return {&g, lo, hi, c.isTrigger()};
}

// Horizontal overlap of two boxes by more than `by` on both axes.
inline bool overlapsXZ(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax, float by = kEps) {
  return aMin.x < bMax.x - by && bMin.x < aMax.x - by && aMin.z < bMax.z - by && bMin.z < aMax.z - by;
}
// Boxes that meet or overlap horizontally (within kEps) and share some height.
inline bool touches(const WorldBox& a, const WorldBox& b) {
  return a.min.x <= b.max.x + kEps && b.min.x <= a.max.x + kEps && a.min.z <= b.max.z + kEps &&
         b.min.z <= a.max.z + kEps && a.min.y <= b.max.y + kEps && b.min.y <= a.max.y + kEps;
}

// A straight piece of street and the two junctions it joins.
struct Piece {
  WorldBox box;
  bool alongX;  // runs east-west
  std::vector<int> junctions;
  float centreLine() const { return alongX ? box.centre().z : box.centre().x; }
  float start() const { return alongX ? box.min.x : box.min.z; }
  float end() const { return alongX ? box.max.x : box.max.z; }
  // The part of the piece within `half` of its centre line.
  std::pair<Vec3, Vec3> band(float half) const {
    Vec3 lo = box.min, hi = box.max;
    (alongX ? lo.z : lo.x) = centreLine() - half;
    (alongX ? hi.z : hi.x) = centreLine() + half;
    return {lo, hi};
  }
};

struct RoadNetwork {
  std::vector<WorldBox> junctions;
  std::vector<Piece> pieces;
  std::vector<WorldBox> others;  // road surfaces off the street graph (the yard's driveway)
};

class CityScene {
 public:
  CityScene() : assets_(AssetCatalogue::load(kAssets / "assets.json")), loader_(kAssets, &assets_) {
    loader_.loadBuildList();
    scene_ = loader_.loadScene(*loader_.entry("CareerMode"));
    collect();
  }

  const Scene& scene() const { return *scene_; }
  const GameObject* find(const std::string& path) const { return scene_->findPath(path); }
  const std::vector<WorldBox>& boxes() const { return boxes_; }
  const RoadNetwork& roads() const { return roads_; }

  // Solid boxes that are not road slabs.
  template <class F>
  void forEachSolid(F&& f) const {
    for (const WorldBox& b : boxes_)
      if (!b.trigger && b.tag() != "road") f(b);
  }

 private:
  // The game's own objects placed on the city (vehicles, jobs, the yard, the
  // levels, the manager, the route line): the city's checks look at the town itself.
  static bool isGameRoot(const std::string& name) {
    for (const char* root :
         {"Controls", "ModeMenuEntry", "Vehicles", "Jobs", "GarbageYard", "Levels", "CareerManager", "Navigation"})
      if (name == root) return true;
    return false;
  }

  void collect() {
    std::vector<const GameObject*> open;
    for (const auto& r : scene_->roots())
      if (!isGameRoot(r->name())) open.push_back(r.get());
    while (!open.empty()) {
      const GameObject* g = open.back();
      open.pop_back();
      // Moving traffic is no part of the town's layout: its cars are checked
      // as they drive (the career city's traffic test).
      if (g->getComponent<WaypointMover>()) continue;
      for (std::size_t i = 0; i < g->childCount(); ++i) open.push_back(g->child(i));
      if (const auto* c = g->getComponent<BoxCollider>()) boxes_.push_back(worldBox(*c));
    }
    for (const WorldBox& b : boxes_) {
      if (b.tag() != "road") continue;
      const std::string& name = b.object->name();
      if (name == "Junction") {
        roads_.junctions.push_back(b);
      } else if (name == "Road" || name == "Bridge") {
        const Vec3 size = b.max - b.min;
        roads_.pieces.push_back({b, size.x > size.z, {}});
      } else {
        roads_.others.push_back(b);
      }
    }
    for (Piece& p : roads_.pieces)
      for (std::size_t j = 0; j < roads_.junctions.size(); ++j)
        if (touches(p.box, roads_.junctions[j])) p.junctions.push_back(static_cast<int>(j));
  }

  AssetCatalogue assets_;
  SceneLoader loader_;
  std::unique_ptr<Scene> scene_;
  std::vector<WorldBox> boxes_;
  RoadNetwork roads_;
};

// The scene, loaded once for the tests that only read it.
inline const CityScene& city() {
  static const CityScene c;
  return c;
}

}  // namespace dc::test
