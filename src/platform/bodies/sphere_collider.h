/*
 * A collider that reports a sphere shape and holds its radius, 0.5 by default.
 */
#pragma once
#include "platform/bodies/collider.h"

namespace dc {

class SphereCollider : public Collider {
 public:
  Shape shape() const noexcept override { return Shape::Sphere; }
  float radius() const noexcept { return radius_; }
  void setRadius(float r);

 private:
  float radius_ = 0.5f;
};

}  // namespace dc
