#pragma once
// On an oil barrel prop: keeps track of whether a crane hook ("hook") touches
// it and of the truck that hook hangs from, and logs what it meets: each
// contact, and what lies below the barrel whenever that changes.
#include "controls/drive_script.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class HookCollisionScript : public Component {
 public:
  bool isCollidedWithHook = false;
  Ref<DriveScript> dsObj;

  // How far above the hook its truck's drive script sits.
  static constexpr int kTruckLevelsAboveHook = 5;

  void update() override;
  void onCollisionStay(const Collision& c) override;
  void onCollisionExit(const Collision& c) override;
  void onTriggerEnter(Collider& other) override;

 private:
  // What the log last told, so that steady states are told once.
  Ref<GameObject> below_;       // the object the last look down hit
  bool found_ = false;          // the last look hit something
  bool looked_ = false;         // a look has been logged
  Ref<GameObject> stayLogged_;  // the contact whose stay was logged
};

}  // namespace dc
