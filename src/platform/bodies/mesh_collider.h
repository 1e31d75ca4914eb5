#pragma once
// A static triangle mesh from the asset catalogue ("meshes"). Built once per
// mesh and shared by every collider that names it.
#include <string>

#include "platform/bodies/collider.h"

namespace dc {

class MeshCollider : public Collider {
 public:
  Shape shape() const noexcept override { return Shape::Mesh; }
  const std::string& mesh() const noexcept { return mesh_; }
  void setMesh(std::string name);  // a scene naming no mesh, or an unknown one, is refused

 private:
  std::string mesh_;
};

}  // namespace dc
