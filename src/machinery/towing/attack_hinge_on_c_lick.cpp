/*
 * Subscribes at start to two events of the DialogButton on its own object, and to nothing when
 * there is no such button.
 */
#include "machinery/towing/attack_hinge_on_c_lick.h"

#include "controls/dialog_button.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"

namespace dc {

void AttackHingeOnCLick::start() {
  auto* button = getComponent<DialogButton>();
  if (!button) return;
  // The lambda holds a plain this, so the subscription must not outlive the component.
  button->TouchBegin_Click_Event.subscribe(this, [this](GameObject* sender) { onClick(sender); });
  button->TouchDown_Click_Event.subscribe(this, [this](GameObject* sender) { onClick(sender); });
}

DC_REGISTER(AttackHingeOnCLick, c) {
  c.method("onClick", &AttackHingeOnCLick::onClick).method("onClickUp", &AttackHingeOnCLick::onClickUp);
}

}  // namespace dc
