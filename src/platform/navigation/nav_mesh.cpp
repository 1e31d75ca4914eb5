/*
 * Forwards route and nearest-point queries to the running engine's navigation world, handing over
 * the engine so that the world can bake the mesh first if needed.
 */
#include "platform/navigation/nav_mesh.h"

#include "platform/core/engine.h"
#include "platform/navigation/navigation_world.h"

namespace dc {

bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) {
  Engine& e = Engine::current();
  return e.navigation().calculatePath(e, from, to, areaMask, path);
}

bool NavMesh::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  Engine& e = Engine::current();
  return e.navigation().samplePosition(e, source, maxDistance, areaMask, hit);
}

}  // namespace dc
