/*
 * Adds a box's size to the collider base, starting as a unit cube; changes must go through
 * `setSize`.
 */
#pragma once
#include "platform/bodies/collider.h"

namespace dc {

class BoxCollider : public Collider {
 public:
  Shape shape() const noexcept override { return Shape::Box; }
  const Vec3& size() const noexcept { return size_; }  // full extents, object space
  void setSize(const Vec3& s);

 private:
  Vec3 size_{1};
};

}  // namespace dc
