/*
 * When a collider tagged "hook" enters the trigger, moves the hook's parent, not the hook alone,
 * under this object's parent, making them siblings.
 */
#include "crane/hook_collision.h"

#include "platform/bodies/collider.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void HookCollision::onTriggerEnter(Collider& other) {
  Log::write("trigger Hit object hit");
  GameObject& hook = other.gameObject();
  if (!hook.compareTag("hook")) return;
  Log::write("hook hit");
  if (GameObject* holder = hook.parent()) holder->setParent(gameObject().parent());
}

DC_REGISTER(HookCollision, c) {}

}  // namespace dc
