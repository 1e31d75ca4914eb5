/*
 * Switches one panel on at each enable and off through hookClose(), which is registered by name;
 * an unset panel or click sound is simply skipped.
 */
#include "crane/crane_help.h"

#include "platform/core/game_object.h"
#include "platform/core/registration.h"

namespace dc {

void CraneHelp::onEnable() {
  if (GameObject* p = panel.get()) p->setActive(true);
}

void CraneHelp::hookClose() {
  if (AudioSource* click = buttonClick.get()) click->play();
  if (GameObject* p = panel.get()) p->setActive(false);
}

DC_REGISTER(CraneHelp, c) {
  c.field("panel", &CraneHelp::panel)
      .field("buttonClick", &CraneHelp::buttonClick)
      .method("hookClose", &CraneHelp::hookClose);
}

}  // namespace dc
