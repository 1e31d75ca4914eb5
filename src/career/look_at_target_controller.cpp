#include "career/look_at_target_controller.h"

#include <algorithm>

#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

namespace {

// The rotation whose forward runs from `from` to `to`, world up kept where
// it can be; none when the two points coincide.
bool lookRotation(const Vec3& from, const Vec3& to, Quat& out) {
  const Vec3 dir = to - from;
  const float len = glm::length(dir);
  if (!(len > 1e-6f)) return false;
  const Vec3 forward = dir / len;
  const Vec3 up = std::abs(forward.y) > 0.9999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  out = glm::quatLookAtLH(forward, up);
  return true;
}

}  // namespace

void LookAtTargetController::lateUpdate() {
  const GameObject* target = Target.get();
  if (!target) return;
  GameObject& self = gameObject();
  Quat wanted;
  if (!lookRotation(self.position(), target->position(), wanted)) return;
  if (smooth) {
    const float t = std::clamp(Time::deltaTime() * damping, 0.0f, 1.0f);
    self.setRotation(glm::slerp(self.rotation(), wanted, t));
  } else {
    self.setRotation(wanted);
  }
}

DC_REGISTER(LookAtTargetController, c) {
  c.field("Target", &LookAtTargetController::Target)
      .field("smooth", &LookAtTargetController::smooth)
      .field("damping", &LookAtTargetController::damping);
}

}  // namespace dc
