#pragma once
// A first-person view that follows its own object's active flag: its camera
// and HUD are out exactly while the component is enabled.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class FreeModeFirstPerson : public Component {
 public:
  Ref<GameObject> firstPerson, firstPersonCanvas;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void show(bool on);
};

}  // namespace dc
