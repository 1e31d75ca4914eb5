/*
 * Keeps a collider's mesh name and signals a shape change when a different one is set.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/registration.h"

namespace dc {

// Stores even an empty or unknown name; the validator below reports those.
void MeshCollider::setMesh(std::string name) {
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
        // An empty string means no error.
        return {};
      });
}

}  // namespace dc
