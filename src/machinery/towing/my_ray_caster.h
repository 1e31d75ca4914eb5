#pragma once
// The towing tug's hitch search: a short ray from the tug, along the right
// axis the tug had when it started, looks for the aeroplane's hitch. Once the
// hitch is in reach the hinge button shows; pressing it couples the aeroplane.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace dc {

class AttachHingeJoint;
class Rigidbody;

class MyRayCaster : public Component {
 public:
  static constexpr float kReach = 2;         // world units
  static constexpr float kCoupledRpm = 300;  // the aeroplane's engine once coupled

  std::string colliderNameToBeHit;
  Ref<GameObject> HingeButton;  // carries a DialogButton and an Animation
  Ref<AttachHingeJoint> attachHingeOnPlane;
  Ref<Rigidbody> bodyToBeAttached;
  Ref<GameObject> arrow;
  Ref<GameObject> arrow1;
  Ref<GameObject> camArrow;
  Ref<GameObject> list;
  Ref<GameObject> camView;
  bool attachHinge = true;
  Ref<GameObject> rayHittingObject;
  Ray ray;
  // Kept for the scene; not read.
  Ref<GameObject> smoothFollow;
  Ref<GameObject> cam;

  void onClick(GameObject* sender);
  void attachHingeFunction();
  GameObject* getRayHitObject() const { return rayHittingObject.get(); }

  void start() override;
  void update() override;
};

}  // namespace dc
