#pragma once
// The navigation world: one per engine, owning the baked mesh and its query
// object behind a private implementation, so no Recast or Detour type
// appears outside navigation_world.cpp.
//
// The engine marks the world stale whenever another scene starts; the next
// query bakes the running scene's mesh (`bake` does it at once). Game code
// never includes this header: it uses the NavMesh facade. The engine, tools
// and benchmarks do.
#include <memory>

#include "platform/navmesh/nav_mesh.h"

namespace dc {

class EngineServices;
class Scene;

class NavigationWorld {
 public:
  // The navigation area: only the parts of roads inside it are baked, x and
  // z within 1024 m of the origin and y within 256 m. A road box partly
  // outside it is clipped to it; one wholly outside, one reaching farther
  // than kFarthestRoadCorner on an axis, one with a negative size or a
  // corner that is not finite is left out. Either way with a log line
  // naming the road.
  static constexpr float kAreaHalfWidth = 1024.0f;
  static constexpr float kAreaHalfHeight = 256.0f;
  static constexpr float kFarthestRoadCorner = 100000.0f;

  NavigationWorld();
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // The running engine's world (throws when no engine runs).
  static NavigationWorld& current();

  // Another scene started: the mesh is baked again on the next query.
  void markStale() noexcept { stale_ = true; }
  bool stale() const noexcept { return stale_; }

  // Bakes the mesh of the engine's objects now ("road"-tagged, active, with
  // an enabled box collider that is not a trigger).
  void bake(EngineServices& engine);

  bool calculatePath(EngineServices& engine, const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path);
  bool samplePosition(EngineServices& engine, const Vec3& source, float maxDistance, int areaMask, NavMeshHit& hit);

  // ---- statistics (benchmarks, tests)
  int polygonCount() const noexcept;
  int roadCount() const noexcept;  // the road boxes baked

 private:
  struct Impl;
  void ensureBaked(EngineServices& engine);

  std::unique_ptr<Impl> impl_;
  bool stale_ = true;
  const Scene* bakedScene_ = nullptr;
};

}  // namespace dc
