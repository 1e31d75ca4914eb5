#pragma once
// The running scene's navigation mesh, for game code: routes between two
// points as corner points, and the nearest point on the mesh. The mesh is
// baked from the scene's "road"-tagged box colliders, the first time it is
// asked after the scene started.
#include <vector>

#include "platform/core/math.h"

namespace dc {

enum class NavMeshPathStatus {
  PathComplete,  // from the start to the target
  PathPartial,   // to the reachable point nearest the target
  PathInvalid,   // no route: no mesh, no start on it, or a bad point
};

class NavMeshPath {
 public:
  std::vector<Vec3> corners;  // the start, each turn, the end
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void clearCorners() noexcept {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

struct NavMeshHit {
  Vec3 position{0};
  float distance = 0;
  bool hit = false;
};

struct NavMesh {
  // Area masks: bit i stands for area i; every mesh polygon is in area 0.
  static constexpr int AllAreas = -1;
  static constexpr int WalkableArea = 0;

  // The route from `from` to `to` over the areas in `areaMask`. True when a
  // route (complete or partial) was found; `path` is filled either way.
  static bool calculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path);

  // The point of the mesh nearest `source` within `maxDistance`.
  static bool samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask);
};

}  // namespace dc
