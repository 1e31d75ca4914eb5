#pragma once
// The base of the collider shapes. A collider with a rigid body on its object
// or an ancestor is part of that body (unless it is a trigger, which is its
// own object moving with the body); without one it is static. Disabling the
// collider or deactivating its object removes it from the world and drops
// its contacts without exit events.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_ids.h"

namespace dc {

class Rigidbody;

class Collider : public Component {
 public:
  enum class Shape : std::uint8_t { Box, Sphere, Capsule, Mesh };

  bool isTrigger() const noexcept { return trigger_; }
  void setIsTrigger(bool on);
  // Offset of the shape in the object's space.
  const Vec3& center() const noexcept { return center_; }
  void setCenter(const Vec3& c);

  // The body this collider belongs to (on its object or the nearest ancestor).
  Rigidbody* attachedRigidbody() const;

  virtual Shape shape() const noexcept = 0;
  // Creation order among all colliders: contact events are ordered by it.
  std::uint64_t serial() const noexcept { return serial_; }
  // Its shape in the physics world while live, else none.
  ShapeId physicsId() const noexcept { return id_; }

  void onEnable() override;
  void onDisable() override;

 protected:
  Collider();
  // A subclass calls this when its shape's size changes.
  void shapeChanged();
  // False, with one log line, for a value that is not finite: the shape
  // keeps its last good value.
  bool acceptShapeValue(const char* what, float v) const;
  bool acceptShapeValue(const char* what, const Vec3& v) const;

 private:
  friend class PhysicsBridge;
  bool trigger_ = false;
  Vec3 center_{0};
  std::uint64_t serial_;
  ShapeId id_;
};

}  // namespace dc
