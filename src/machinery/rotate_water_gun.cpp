#include "machinery/rotate_water_gun.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

namespace {

// `from` turned towards `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, Quat to, float maxDegrees) {
  float d = glm::dot(from, to);
  if (d < 0) {
    to = -to;
    d = -d;
  }
  const float angle = glm::degrees(2 * std::acos(std::min(d, 1.0f)));
  if (angle <= maxDegrees) return to;
  return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

}  // namespace

// A turn of +x pitches the forward axis down, so a target above needs a
// negative one. Straight above or below is +-90 degrees, with no look-at's
// degenerate up.
Quat RotateWaterGun::elevationTowards(const Vec3& toTarget) {
  const float h = std::hypot(toTarget.x, toTarget.z);
  return glm::angleAxis(-std::atan2(toTarget.y, h), Vec3(1, 0, 0));
}

void RotateWaterGun::setWantedRotation(Vec4 q) {
  const Quat w(q.w, q.x, q.y, q.z);
  if (isFinite(w) && glm::length(w) > 0) qTo = glm::normalize(w);
}

void RotateWaterGun::start() {
  if (const GameObject* target = goTarget.get()) qTo = target->localRotation();
}

void RotateWaterGun::update() {
  const GameObject* target = goTarget.get();
  if (!target) return;
  GameObject& gun = gameObject();
  qTo = elevationTowards(target->position() - gun.position());
  gun.setLocalRotation(rotateTowards(gun.localRotation(), qTo, maxDegreesPerSecond * Time::deltaTime()));
}

DC_REGISTER(RotateWaterGun, c) {
  c.field("goTarget", &RotateWaterGun::goTarget)
      .field("maxDegreesPerSecond", &RotateWaterGun::maxDegreesPerSecond)
      .property("qTo", &RotateWaterGun::wantedRotation, &RotateWaterGun::setWantedRotation)
      .field("cameraObject", &RotateWaterGun::cameraObject);
}

}  // namespace dc
