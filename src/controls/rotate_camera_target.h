#pragma once
// Turns a camera target once about its own vertical axis while the vehicle
// is over ground with one of the chosen names or tags, and turns it back
// once it is over other ground.
#include <string>
#include <vector>

#include "platform/bodies/raycast_hit.h"
#include "platform/core/component.h"

namespace dc {

class RotateCameraTarget : public Component {
 public:
  Ref<GameObject> cameraTarget;
  float rotateAngle = 0;  // degrees
  std::vector<std::string> tags;
  std::vector<std::string> names;
  Ref<GameObject> normalTransform;  // kept for the scene; not used
  RaycastHit hit;                   // the last ground hit
  bool rotated = false;

  // Casts down from the object and runs the checks on a hit.
  void update() override;
  // The name check, then the tag check, on the last ground hit.
  void CheckAndRotateTarger();

 private:
  void checkNames(const GameObject& ground);
  void checkTags(const GameObject& ground);
  void turnTarget();
  void returnTarget();
};

}  // namespace dc
