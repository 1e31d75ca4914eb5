#include "crane/hook_collision_script.h"

#include <string>
#include <string_view>

#include "platform/bodies/collider.h"
#include "platform/bodies/physics.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
constexpr std::string_view kHookTag = "hook";

void logContact(std::string_view prefix, const GameObject* other) {
  std::string line(prefix);
  if (other) line += other->tag() + "   " + other->name();
  Log::write(line);
}
}  // namespace

// A contact lasting many steps is logged as it starts staying, not every step.
void HookCollisionScript::onCollisionStay(const Collision& c) {
  GameObject* other = c.gameObject.get();
  if (!other || other != stayLogged_.get()) logContact("OIL BARREL OnCollisionStay ", other);
  stayLogged_ = other;
  if (!other || !other->compareTag(kHookTag)) return;
  dsObj = getComponent<DriveScript>();
  isCollidedWithHook = true;
}

void HookCollisionScript::onCollisionExit(const Collision& c) {
  GameObject* other = c.gameObject.get();
  logContact("OIL BARREL OnCollisionExit ", other);
  if (other == stayLogged_.get()) stayLogged_ = nullptr;
  if (other && other->compareTag(kHookTag)) isCollidedWithHook = false;
}

void HookCollisionScript::onTriggerEnter(Collider& other) {
  GameObject* hook = &other.gameObject();
  logContact("OIL BARREL OnTriggerEnter ", hook);
  if (!hook->compareTag(kHookTag) || isCollidedWithHook) return;
  GameObject* truck = hook;
  for (int i = 0; i < kTruckLevelsAboveHook && truck; ++i) truck = truck->parent();
  if (DriveScript* ds = truck ? truck->getComponent<DriveScript>() : nullptr)
    dsObj = ds;
  else
    Log::write("OIL BARREL OnTriggerEnter ============================ NOT ColLided");
}

// The look down is logged when what it finds changes (the first look, a
// different object, a hit after a miss or a miss after a hit), not every frame.
void HookCollisionScript::update() {
  RaycastHit hit;
  const bool found = Physics::raycast(gameObject().position(), -gameObject().up(), hit);
  GameObject* g = found ? hit.gameObject() : nullptr;
  if (looked_ && found == found_ && g == below_.get()) return;
  looked_ = true;
  found_ = found;
  below_ = g;
  if (!found) {
    Log::write("Ray Cast not hit RaycastHit");
    return;
  }
  const std::string name = g ? g->name() : std::string();
  Log::write(" Raycast Collider Name = " + name);
  if (name == "trali") Log::write("pipes Unloaded");
}

DC_REGISTER(HookCollisionScript, c) {
  c.field("isCollidedWithHook", &HookCollisionScript::isCollidedWithHook).field("dsObj", &HookCollisionScript::dsObj);
}

}  // namespace dc
