/*
 * Searches for a hitch with a short ray and couples the aeroplane when the player presses the
 * button that the search reveals. At the start the objects meant for after the coupling are
 * hidden, the button is subscribed to and the ray gets its direction. Each frame then casts the
 * ray until attachHinge goes false. The press ends that search first and then runs the coupling,
 * which also switches the arrows, the button and the engine over.
 */
#include "machinery/towing/my_ray_caster.h"

#include <string>

#include "controls/dialog_button.h"
#include "machinery/machinery_refs.h"
#include "machinery/towing/attach_hinge_joint.h"
#include "platform/bodies/collider.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/raycast_hit.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"
#include "platform/physics/physics_types.h"
#include "platform/vehicles/car_controller.h"

namespace dc {

void MyRayCaster::start() {
  machinery::setActive(camArrow, false);
  machinery::setActive(list, false);
  if (GameObject* button = HingeButton.get())
    if (auto* touch = button->getComponent<DialogButton>())
      touch->TouchDown_Click_Event.subscribe(this, [this](GameObject* sender) { onClick(sender); });
  ray.origin = gameObject().position();
  ray.direction = gameObject().right();
}

void MyRayCaster::update() {
  ray.origin = gameObject().position();
  if (!attachHinge) return;
  RaycastHit hit;
  if (!Physics::raycast(ray, hit, kReach)) return;
  Collider* collider = hit.collider.get();
  GameObject* hitObject = hit.gameObject();
  if (!collider || !hitObject) return;
  Log::write("Ray hitting : " + hitObject->name());
  // Recorded before the name is compared, so getRayHitObject can return something other than the
  // hitch. A frame in which the ray misses keeps the last object.
  rayHittingObject = Ref<GameObject>(hitObject);
  // One matching hit is enough: a later miss does not hide the button again.
  if (hitObject->name() == colliderNameToBeHit) machinery::setActive(HingeButton, true);
}

void MyRayCaster::onClick(GameObject*) {
  attachHinge = false;
  attachHingeFunction();
}

void MyRayCaster::attachHingeFunction() {
  AttachHingeJoint* coupler = attachHingeOnPlane.get();
  // Without a coupler nothing below runs, so the body, the arrows and the button stay as they
  // were.
  if (!coupler) return;
  coupler->attach();
  // Freed only after the coupler was told to attach, so the body is not let go before its hinge is
  // asked for.
  if (Rigidbody* body = bodyToBeAttached.get()) body->setIsKinematic(false);
  machinery::setActive(arrow, false);
  machinery::setActive(arrow1, false);
  if (GameObject* button = HingeButton.get()) {
    // Only the two components are switched off; the button's object stays active.
    if (auto* touch = button->getComponent<DialogButton>()) touch->setEnabled(false);
    if (auto* clip = button->getComponent<Animation>()) clip->setEnabled(false);
  }
  machinery::setActive(camArrow, true);
  machinery::setActive(list, true);
  // camView turns by (0, 0, 0): it stays as it is.
  if (auto* plane = coupler->getComponent<CarController>()) plane->wantedRpm = kCoupledRpm;
}

DC_REGISTER(MyRayCaster, c) {
  c.field("colliderNameToBeHit", &MyRayCaster::colliderNameToBeHit)
      .field("HingeButton", &MyRayCaster::HingeButton)
      .field("attachHingeOnPlane", &MyRayCaster::attachHingeOnPlane)
      .field("bodyToBeAttached", &MyRayCaster::bodyToBeAttached)
      .field("arrow", &MyRayCaster::arrow)
      .field("arrow1", &MyRayCaster::arrow1)
      .field("camArrow", &MyRayCaster::camArrow)
      .field("list", &MyRayCaster::list)
      .field("camView", &MyRayCaster::camView)
      .field("attachHinge", &MyRayCaster::attachHinge)
      .field("rayHittingObject", &MyRayCaster::rayHittingObject)
      .field("smoothFollow", &MyRayCaster::smoothFollow)
      .field("cam", &MyRayCaster::cam)
      .method("onClick", &MyRayCaster::onClick)
      .method("attachHingeFunction", &MyRayCaster::attachHingeFunction);
}

}  // namespace dc
