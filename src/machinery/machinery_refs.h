#pragma once
// Helpers over the scene references the work machinery holds. A job stops at
// the first reference the scene left empty: each helper returns false then,
// so a step reads as a chain that ends where the scene is incomplete.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::machinery {

inline bool inFreeMode() { return GameConstants::gameMode == ids::mode::Free; }
inline bool inCareerMode() { return GameConstants::gameMode == ids::mode::Career; }

inline bool setActive(const Ref<GameObject>& go, bool on) {
  GameObject* g = go.get();
  if (!g) return false;
  g->setActive(on);
  return true;
}

// The element at i of a list of objects, or null.
inline GameObject* at(const std::vector<Ref<GameObject>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

// Freezes (true) or frees (false) the rigid body on the object.
inline bool setKinematic(GameObject* go, bool on) {
  Rigidbody* rb = go ? go->getComponent<Rigidbody>() : nullptr;
  if (!rb) return false;
  rb->setIsKinematic(on);
  return true;
}
inline bool setKinematic(const Ref<GameObject>& go, bool on) { return setKinematic(go.get(), on); }

inline bool setLocalEuler(const Ref<GameObject>& go, const Vec3& degrees) {
  GameObject* g = go.get();
  if (!g) return false;
  g->setLocalEulerAngles(degrees);
  return true;
}

// Switches the box collider of an object on or off (a trigger re-armed or
// spent while its object stays active).
inline bool setBoxEnabled(GameObject* go, bool on) {
  BoxCollider* box = go ? go->getComponent<BoxCollider>() : nullptr;
  if (!box) return false;
  box->setEnabled(on);
  return true;
}

}  // namespace dc::machinery
