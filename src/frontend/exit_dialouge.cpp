/*
 * Plays the show and hide clips of an exit dialog. Starting a clip does not change the shown flag;
 * the DialougeShown and DialougeHidden callbacks do, and each request is checked against that
 * flag.
 */
#include "frontend/exit_dialouge.h"

#include "platform/core/registration.h"
#include "platform/media/animation.h"
#include "platform/services/application.h"

namespace dc {

void ExitDialouge::Show() {
  if (shown || showClipName.empty()) return;
  if (Animation* anim = getComponent<Animation>()) anim->play(showClipName);
}

void ExitDialouge::hide() {
  // Dropped until DialougeShown has run, so a dialog still sliding in is not reversed.
  if (!shown || hideClipName.empty()) return;
  if (Animation* anim = getComponent<Animation>()) anim->play(hideClipName);
}

void ExitDialouge::exitpressed(GameObject*) { Application::quit(); }

// Turns the object off directly, with no hide clip.
void ExitDialouge::dontExitpressed(GameObject*) { gameObject().setActive(false); }

DC_REGISTER(ExitDialouge, c) {
  c.field("showClipName", &ExitDialouge::showClipName)
      .field("hideClipName", &ExitDialouge::hideClipName)
      .field("yes", &ExitDialouge::yes)
      .field("no", &ExitDialouge::no)
      .method("Show", &ExitDialouge::Show)
      .method("hide", &ExitDialouge::hide)
      .method("DialougeShown", &ExitDialouge::DialougeShown)
      .method("DialougeHidden", &ExitDialouge::DialougeHidden)
      .method("exitpressed", &ExitDialouge::exitpressed)
      .method("dontExitpressed", &ExitDialouge::dontExitpressed);
}

}  // namespace dc
