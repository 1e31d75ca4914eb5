#include "controls/smooth_follow_c_sharp.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

namespace {
// Added to the camera's height before it is damped toward the wanted one, so
// the camera settles a little above it.
constexpr float kHeightLift = 0.05f;

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// From a toward b by the shortest way round, in degrees.
float lerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * std::clamp(t, 0.0f, 1.0f);
}

// Turns the object's +z toward the point, keeping +y up where it can.
void lookAt(GameObject& go, const Vec3& point) {
  const Vec3 d = point - go.position();
  if (glm::dot(d, d) < 1e-12f) return;
  const Vec3 dir = glm::normalize(d);
  const Vec3 worldUp(0, 1, 0);
  const Vec3 up = glm::length(glm::cross(worldUp, dir)) > 1e-6f ? worldUp : go.forward();
  go.setRotation(glm::quatLookAtLH(dir, up));
}
}  // namespace

void SmoothFollowCSharp::lateUpdate() {
  GameObject* followed = followed_.get();
  tempObj = followed;
  target = followed;
  if (!followed) return;

  GameObject& self = gameObject();
  const Vec3 targetPosition = followed->position();
  const float wantedYaw = followed->eulerAngles().y;
  const float wantedHeight = targetPosition.y + height;
  const float dt = Time::deltaTime();
  const float yaw = lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
  const float currentHeight = lerp(self.position().y + kHeightLift, wantedHeight, heightDamping * dt);

  Vec3 position = targetPosition - quatFromEuler(Vec3(0, yaw, 0)) * Vec3(0, 0, 1) * distance;
  position.y = currentHeight;
  self.setPosition(position);
  lookAt(self, targetPosition);
}

DC_REGISTER(SmoothFollowCSharp, c) {
  c.field("target", &SmoothFollowCSharp::target)
      .field("distance", &SmoothFollowCSharp::distance)
      .field("height", &SmoothFollowCSharp::height)
      .field("heightDamping", &SmoothFollowCSharp::heightDamping)
      .field("rotationDamping", &SmoothFollowCSharp::rotationDamping)
      .field("tempObj", &SmoothFollowCSharp::tempObj);
}

}  // namespace dc
