#include "world/ray_cast_test.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registration.h"

namespace dc {

void RayCastTest::update() {
  const GameObject* target = cameraTarget.get();
  if (!target) return;
  GameObject& g = gameObject();
  const Vec3 d = target->position() - g.position();
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  if (flat <= 0 && d.y == 0) return;
  // Yaw about y, then pitch about the turned x (positive looks down), no roll.
  const Quat yaw = glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0));
  const Quat pitch = glm::angleAxis(-std::atan2(d.y, flat), Vec3(1, 0, 0));
  g.setRotation(yaw * pitch);
}

DC_REGISTER(RayCastTest, c) { c.field("cameraTarget", &RayCastTest::cameraTarget); }

}  // namespace dc
