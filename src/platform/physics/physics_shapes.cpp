// Collision shapes: a shape's Bullet shape at its object's lossy scale,
// one shared triangle-mesh shape per mesh the host names, and the mass properties
// a body takes from its children's shapes.
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

namespace {

// The volume is the weight unitInertia gives each child. It reads dimensions that makeShape has
// already scaled, so no scale is applied here. The type tag picks the cast, so each case must name
// the class it casts to.
float volume(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      return 4.0f / 3 * SIMD_PI * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(shape);
      // Bullet's half height leaves out the caps, so h is the straight part alone and the two caps
      // together add one full sphere.
      const float r = cap.getRadius(), h = 2 * cap.getHalfHeight();
      return SIMD_PI * r * r * h + 4.0f / 3 * SIMD_PI * r * r * r;
    }
    default:
      return 0;  // triangle meshes add no mass
  }
}

}  // namespace

// Looks the mesh up by name and builds it on first use. A failed lookup stores nothing, so the
// host is asked again next time.
const PhysicsWorld::Impl::MeshShape* PhysicsWorld::Impl::mesh(std::string_view name) {
  if (auto it = meshes.find(name); it != meshes.end()) return &it->second;
  std::span<const float> vertices;
  std::span<const int> triangles;
  if (!host.meshData(name, vertices, triangles) || triangles.empty()) return nullptr;
  MeshShape& m = meshes[std::string(name)];
  m.vertices.assign(vertices.begin(), vertices.end());
  m.indices.assign(triangles.begin(), triangles.end());
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(m.indices.size() / 3);
  // Bullet keeps these pointers and copies nothing, so both vectors must stay unchanged for as
  // long as the shape lives.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(m.vertices.size() / 3);
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
  part.m_vertexStride = 3 * sizeof(btScalar);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = sizeof(btScalar) == sizeof(float) ? PHY_FLOAT : PHY_DOUBLE;
  m.array = std::make_unique<btTriangleIndexVertexArray>();
  m.array->addIndexedMesh(part, PHY_INTEGER);
  // The tree is built here from the array, and the shape keeps a plain pointer to it, so the array
  // must outlive the shape.
  m.shape = std::make_unique<btBvhTriangleMeshShape>(m.array.get(), true);
  return &m;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(std::int32_t slot) {
  const ShapeDef& c = colliders[slot].def;
  Vec3 scale;
  colliderFrame(slot, nullptr, nullptr, &scale);
  // A mirrored object has a negative scale, which would give negative sizes. Only the mesh case
  // below takes the signed scale, so its triangles mirror too.
  const Vec3 s = glm::abs(scale);
  switch (c.kind) {
    case ShapeDef::Kind::Box: {
      const Vec3 half = glm::abs(c.size) * s * 0.5f;
      auto box = std::make_unique<btBoxShape>(bt::vec(half));
      const float smallest = std::min({half.x, half.y, half.z});
      // Keeps the margin small against thin boxes: a smallest half extent of 0.05 gives 0.01, and
      // from 0.2 up it stays 0.04.
      box->setMargin(std::min(0.04f, 0.2f * smallest));
      return box;
    }
    case ShapeDef::Kind::Sphere: {
      const float r = std::abs(c.radius) * std::max({s.x, s.y, s.z});
      return std::make_unique<btSphereShape>(r);
    }
    case ShapeDef::Kind::Capsule: {
      const int axis = c.axis;
      // The two axes across the capsule: for axis 1 these are 2 and 0. The larger scale wins
      // because the cross-section must stay round.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = std::abs(c.radius) * across;
      // Bullet wants the height without caps: height 2 and radius 0.5 leave 1. A capsule shorter
      // than its diameter becomes a sphere.
      const float straight = std::max(0.0f, std::abs(c.height) * s[axis] - 2 * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
    case ShapeDef::Kind::Mesh: {
      const MeshShape* m = mesh(c.mesh);
      if (!m) {
        host.noMesh(shapeId(slot));
        return nullptr;
      }
      return std::make_unique<btScaledBvhTriangleMeshShape>(m->shape.get(), bt::vec(scale));
    }
  }
  return nullptr;
}

// Principal inertia per kilogram of the body's children, about its centre
// of mass, from their shapes and volumes (a body without solid shapes gets
// a 1 m cube's).
Vec3 PhysicsWorld::Impl::unitInertia(const BodySlot& b) const {
  float total = 0;
  for (std::int32_t s : b.children) total += volume(*colliders[s].shape);
  // A 1 kg unit cube has (1 + 1) / 12 = 1/6 about each axis. Returning here also keeps the
  // division by total from meeting zero.
  if (total <= 0) return Vec3(1.0f / 6);
  Vec3 sum(0);
  // The index is shared: children[i] must be the compound's child i, or a shape would be paired
  // with another's transform.
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    const ColliderSlot& c = colliders[b.children[i]];
    const float m = volume(*c.shape) / total;
    if (m <= 0) continue;
    btVector3 local;
    c.shape->calculateLocalInertia(m, local);
    const btTransform& t = b.compound->getChildTransform(static_cast<int>(i));
    const btMatrix3x3& r = t.getBasis();
    const btVector3 o = t.getOrigin();
    for (int j = 0; j < 3; ++j) {
      float v = 0;
      // The diagonal of the child's inertia turned into the body's axes; the off-diagonal terms
      // are dropped.
      for (int k = 0; k < 3; ++k) v += r[j][k] * r[j][k] * local[k];
      // The parallel axis term: a share of 0.5 at offset (1, 0, 0) adds nothing about x and 0.5
      // about y and z.
      sum[j] += v + m * (o.length2() - o[j] * o[j]);
    }
  }
  // Bullet takes a zero component as an axis that cannot turn, so each is kept above zero.
  return glm::max(sum, Vec3(1e-6f));
}

}  // namespace dc
