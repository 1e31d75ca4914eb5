/*
 * Each frame a ray cast along the object's own down direction finds the ground below, whose name
 * and tag then turn the camera target or turn it back. Both checks end in the same turn and return
 * steps, which share the `rotated` flag, so the target moves only when that state changes. A frame
 * without a hit leaves everything as it was.
 */
#include "controls/rotate_camera_target.h"

#include <algorithm>

#include "platform/bodies/physics.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
bool listed(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Multiplying on the right turns about the target's own y axis, so a turn of 90 degrees followed
// by one of -90 cancels out.
void turnAboutOwnVertical(const Ref<GameObject>& target, float degrees) {
  if (GameObject* t = target.get())
    t->setLocalRotation(t->localRotation() * glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)));
}
}  // namespace

void RotateCameraTarget::update() {
  GameObject& self = gameObject();
  if (!Physics::raycast(self.position(), -self.up(), hit)) return;
  CheckAndRotateTarger();
}

void RotateCameraTarget::CheckAndRotateTarger() {
  const GameObject* ground = hit.gameObject();
  if (!ground) return;
  checkNames(*ground);
  checkTags(*ground);
}

void RotateCameraTarget::checkNames(const GameObject& ground) {
  // An empty list has no say; without this test it would match nothing and undo the turn made for
  // the other list.
  if (names.empty()) return;
  if (listed(names, ground.name()))
    turnTarget();
  else
    returnTarget();
}

void RotateCameraTarget::checkTags(const GameObject& ground) {
  if (tags.empty()) return;
  if (listed(tags, ground.tag()))
    turnTarget();
  else
    returnTarget();
}

void RotateCameraTarget::turnTarget() {
  if (rotated) return;
  Log::write("rotateCameraTarget");
  rotated = true;
  turnAboutOwnVertical(cameraTarget, rotateAngle);
}

// Turning back by the same angle restores the orientation the turn started
// from, so the next turn starts there again.
void RotateCameraTarget::returnTarget() {
  if (!rotated) return;
  Log::write("normalCameraTarget");
  rotated = false;
  turnAboutOwnVertical(cameraTarget, -rotateAngle);
}

DC_REGISTER(RotateCameraTarget, c) {
  c.field("cameraTarget", &RotateCameraTarget::cameraTarget)
      .field("rotateAngle", &RotateCameraTarget::rotateAngle)
      .field("tags", &RotateCameraTarget::tags)
      .field("names", &RotateCameraTarget::names)
      .field("normalTransform", &RotateCameraTarget::normalTransform)
      .field("rotated", &RotateCameraTarget::rotated)
      .method("CheckAndRotateTarger", &RotateCameraTarget::CheckAndRotateTarger);
}

}  // namespace dc
