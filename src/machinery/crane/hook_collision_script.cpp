/*
 * Follows a barrel's contact with a hook through two routes: solid contacts set and clear
 * isCollidedWithHook, while trigger entries search the hook's ancestors for a drive script.
 * Separately, a ray is cast from the barrel each frame, and its result goes only to the log.
 */
#include "machinery/crane/hook_collision_script.h"

#include <string>
#include <string_view>

#include "platform/core/registration.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/services/log.h"

namespace dc {

namespace {
constexpr std::string_view kHookTag = "hook";

void logContact(std::string_view prefix, const GameObject* other) {
  std::string line(prefix);
  if (other) line += other->tag() + "   " + other->name();
  Log::write(line);
}
}  // namespace

void HookCollisionScript::onCollisionStay(const Collision& c) {
  GameObject* other = c.gameObject.get();
  logContact("OIL BARREL OnCollisionStay ", other);
  if (!other || !other->compareTag(kHookTag)) return;
  dsObj = getComponent<DriveScript>();
  isCollidedWithHook = true;
}

void HookCollisionScript::onCollisionExit(const Collision& c) {
  GameObject* other = c.gameObject.get();
  logContact("OIL BARREL OnCollisionExit ", other);
  if (other && other->compareTag(kHookTag)) isCollidedWithHook = false;
}

void HookCollisionScript::onTriggerEnter(Collider& other) {
  GameObject* hook = &other.gameObject();
  logContact("OIL BARREL OnTriggerEnter ", hook);
  // While a solid contact is on record, trigger entries leave dsObj alone.
  if (!hook->compareTag(kHookTag) || isCollidedWithHook) return;
  GameObject* truck = hook;
  // Step 0 reaches the hook's parent and step 4 its fifth ancestor. A shorter hierarchy ends the
  // climb with null, and dsObj then keeps its earlier value.
  for (int i = 0; i < kTruckLevelsAboveHook && truck; ++i) truck = truck->parent();
  if (DriveScript* ds = truck ? truck->getComponent<DriveScript>() : nullptr)
    dsObj = ds;
  else
    Log::write("OIL BARREL OnTriggerEnter ============================ NOT ColLided");
}

void HookCollisionScript::update() {
  RaycastHit hit;
  // The ray follows the barrel's own down axis, so it tilts with the barrel.
  if (!Physics::raycast(gameObject().position(), -gameObject().up(), hit)) {
    Log::write("Ray Cast not hit RaycastHit");
    return;
  }
  GameObject* g = hit.gameObject();
  const std::string name = g ? g->name() : std::string();
  Log::write(" Raycast Collider Name = " + name);
  if (name == "trali") Log::write("pipes Unloaded");
}

DC_REGISTER(HookCollisionScript, c) {
  c.field("isCollidedWithHook", &HookCollisionScript::isCollidedWithHook).field("dsObj", &HookCollisionScript::dsObj);
}

}  // namespace dc
