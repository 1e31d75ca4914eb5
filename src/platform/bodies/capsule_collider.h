/*
 * Describes a capsule by radius, full height and long axis.
 */
#pragma once
#include "platform/bodies/collider.h"

namespace dc {

class CapsuleCollider : public Collider {
 public:
  Shape shape() const noexcept override { return Shape::Capsule; }
  float radius() const noexcept { return radius_; }
  void setRadius(float r);
  float height() const noexcept { return height_; }  // end to end, caps included
  void setHeight(float h);
  int direction() const noexcept { return direction_; }  // 0 x, 1 y, 2 z
  void setDirection(int axis);

 private:
  // With these defaults the two caps take 0.5 each from the height of 2, leaving a straight middle
  // of 1 along y.
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace dc
