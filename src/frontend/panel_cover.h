#pragma once
// A panel shown over other controls (the consent panel over the splash title,
// the info and exit panels over the menu's buttons, the side jobs over the
// mode menu): while the panel is shown, what it covers is hidden, so nothing
// under it draws through or takes a touch; when the panel goes, exactly the
// objects it hid come back.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace dc {

class PanelCover : public Component {
 public:
  std::vector<Ref<GameObject>> covers;  // scene field "covers"

  void onEnable() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  void hideCovered();

  std::vector<Ref<GameObject>> hidden_;  // what this panel hid, to show again
};

}  // namespace dc
