/*
 * Finds the helicopter behind a trigger contact, and freezes or frees its rigid body. The root
 * that rootOf yields is what hold needs; release later undoes only the freeze, so the caller has
 * to switch the controls and the button back itself.
 */
#include "machinery/heli_hold.h"

#include <string_view>

#include "platform/bodies/collider.h"
#include "platform/bodies/rigidbody.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::heli {

namespace {
constexpr std::string_view kHeliTag = "Heli";
}

bool isHeli(const Collider& c) { return c.gameObject().compareTag(kHeliTag); }

GameObject* rootOf(const Collider& other) { return isHeli(other) ? other.gameObject().parent() : nullptr; }

bool hold(GameObject& root, const Ref<GameObject>& controls, const Ref<GameObject>& button) {
  Rigidbody* body = root.getComponent<Rigidbody>();
  // Checked before the first switch, so a failed hold leaves the controls usable.
  if (!body) return false;
  body->setIsKinematic(true);
  setActive(controls, false);
  setActive(button, true);
  return true;
}

bool release(const Ref<GameObject>& root) {
  GameObject* g = root.get();
  Rigidbody* body = g ? g->getComponent<Rigidbody>() : nullptr;
  if (!body) return false;
  body->setIsKinematic(false);
  return true;
}

void hidePanelInFreeMode(bool hide) {
  // Outside free mode the flag keeps its value, whichever way it was asked to go.
  if (GameConstants::gameMode == ids::mode::Free) GameConstants::ifHidePanel = hide;
}

void setActive(const Ref<GameObject>& ref, bool on) {
  if (GameObject* g = ref.get()) g->setActive(on);
}

}  // namespace dc::heli
