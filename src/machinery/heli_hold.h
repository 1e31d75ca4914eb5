#pragma once
// What the helicopter's container pick-up and drop zones share: finding the
// helicopter from its "Heli" collider, holding it still with its controls
// hidden and the zone's button shown, and handing it back.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc::heli {

// Whether the collider is the helicopter's (tagged "Heli").
bool isHeli(const Collider& c);

// The helicopter root of a collider tagged "Heli" (the collider's parent),
// or null for any other collider.
GameObject* rootOf(const Collider& other);

// Makes the root's rigid body kinematic, hides the controls and shows the
// button. False, changing nothing, when the root has no rigid body.
bool hold(GameObject& root, const Ref<GameObject>& controls, const Ref<GameObject>& button);

// The root's rigid body back to dynamic; false when the root or its body is gone.
bool release(const Ref<GameObject>& root);

// Free mode hides its vehicle-switch panel while a job owns the screen.
void hidePanelInFreeMode(bool hide);

void setActive(const Ref<GameObject>& ref, bool on);

}  // namespace dc::heli
