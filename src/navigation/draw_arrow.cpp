/*
 * Lays out a chain of markers in two turns each: first along the heading to the next marker, then
 * onto the normal of the surface a downward ray finds. Null entries are skipped, and the last
 * marker keeps its rotation because nothing follows it.
 */
#include "navigation/draw_arrow.h"

#include "platform/bodies/physics.h"
#include "platform/core/registration.h"

namespace dc {

void DrawArrow::start() { RefreshDirection(); }

void DrawArrow::RefreshDirection() {
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    GameObject* marker = Points[i].get();
    const GameObject* next = Points[i + 1].get();
    if (marker && next) orient(*marker, next->position());
  }
}

void DrawArrow::orient(GameObject& marker, const Vec3& towards) {
  const Vec3 d = towards - marker.position();
  const float len = glm::length(d);
  // Written negated so that a NaN length is refused too, along with coincident points.
  if (!(len > 1e-6f)) return;
  const Vec3 dir = d / len;
  // Near vertical, world up is almost parallel to the heading and can't fix a roll, so z takes its
  // place.
  const Vec3 up = std::abs(dir.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  marker.setRotation(glm::quatLookAtLH(dir, up));
  RaycastHit hit;
  if (!Physics::raycast(marker.position(), -marker.up(), hit)) return;
  // The turn that carries the marker's up axis onto the ground's normal.
  const Quat tilt = Quat(marker.up(), glm::normalize(hit.normal));
  // Multiplying on the left applies the tilt in world space, after the heading.
  marker.setRotation(tilt * marker.rotation());
}

DC_REGISTER(DrawArrow, c) {
  c.field("Points", &DrawArrow::Points)
      .field("ArrowPrefab", &DrawArrow::ArrowPrefab)
      .method("RefreshDirection", &DrawArrow::RefreshDirection);
}

}  // namespace dc
