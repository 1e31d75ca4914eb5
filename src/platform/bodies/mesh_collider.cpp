/*
 * Holds a collider's mesh by catalogue name and registers that name as a scene property, with a
 * check that refuses unusable names.
 */
#include "platform/bodies/mesh_collider.h"

#include "platform/core/registration.h"

namespace dc {

void MeshCollider::setMesh(std::string name) {
  // Setting the same name again skips shapeChanged.
  if (name == mesh_) return;
  mesh_ = std::move(name);
  shapeChanged();
}

DC_REGISTER(MeshCollider, c) {
  c.base<Collider>()
      .property("mesh", &MeshCollider::mesh, &MeshCollider::setMesh)
      .validate([](const MeshCollider& m, FieldContext& ctx) -> std::string {
        if (m.mesh().empty()) return "a MeshCollider needs a \"mesh\"";
        if (!ctx.asset("mesh", m.mesh())) return "no mesh \"" + m.mesh() + "\" in the asset catalogue";
        // Such a name passes the lookup above too, so it needs its own test.
        if (ctx.asset("mesh file", m.mesh()))
          return "mesh \"" + m.mesh() + "\" is an .obj file, for drawing only: a collider needs vertices and triangles";
        return {};
      });
}

}  // namespace dc
