/*
 * Forwards path and nearest-point queries to the bound engine's navigation world, handing over the
 * engine as well because the world may first have to bake the mesh from its scene.
 */
#include "platform/navmesh/nav_mesh.h"

#include "platform/core/engine_services.h"
#include "platform/navmesh/navigation_world.h"

namespace dc {

bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) {
  EngineServices& e = EngineServices::bound();
  return e.navigation().calculatePath(e, from, to, areaMask, path);
}

bool NavMesh::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  EngineServices& e = EngineServices::bound();
  return e.navigation().samplePosition(e, source, maxDistance, areaMask, hit);
}

}  // namespace dc
