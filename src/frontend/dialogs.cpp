/*
 * Runs three panels that do not depend on each other. The exit dialog plays clips on its own
 * Animation and relies on callbacks to learn that they ended. The rate-us panel gives way to the
 * game-over panel whichever answer is chosen. The link label subscribes to clicks on start, looks
 * each clicked name up in its list and opens the paired URL.
 */
#include "frontend/dialogs.h"

#include "frontend/frontend_util.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/media/animation.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/services/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"
#include "state/saved_keys.h"

namespace dc {

using frontend::setActive;

// ---- ExitDialouge -----------------------------------------------------------------

void ExitDialouge::Show() {
  // An empty clip name or a missing Animation makes this do nothing; the flag is not changed here
  // in either case.
  if (shown || showClipName.empty()) return;
  if (Animation* anim = getComponent<Animation>()) anim->play(showClipName);
}

void ExitDialouge::hide() {
  // shown turns true only through DialougeShown, so a hide asked for while the dialog is still
  // sliding in is dropped.
  if (!shown || hideClipName.empty()) return;
  if (Animation* anim = getComponent<Animation>()) anim->play(hideClipName);
}

void ExitDialouge::exitpressed(GameObject*) { Application::quit(); }

// Turns the object off at once, without playing the hide clip.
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

// ---- RateUsScript ------------------------------------------------------------------

void RateUsScript::rateUsAction() {
  // Saved before any panel changes, so the answer is kept even if gameover is empty and the method
  // stops early. GameOverScreen compares this key with the same word, so the two must match.
  Prefs::setString(keys::rateUsDialog, "rated");
  Prefs::save();
  if (!setActive(gameover, true)) return;
  gameObject().setActive(false);
}

void RateUsScript::showGameOver() {
  // The next panel comes on first: if it is missing, the rate-us panel stays up and the player is
  // not left without either.
  if (!setActive(gameover, true)) return;
  setActive(RateUsDialogue, false);
}

void RateUsScript::notNowAction() { showGameOver(); }
void RateUsScript::feedbackAction() { showGameOver(); }

DC_REGISTER(RateUsScript, c) {
  c.field("gameover", &RateUsScript::gameover)
      .field("RateUsDialogue", &RateUsScript::RateUsDialogue)
      .field("ilikeit", &RateUsScript::ilikeit)
      .field("notNow", &RateUsScript::notNow)
      .field("feedback", &RateUsScript::feedback)
      .method("rateUsAction", &RateUsScript::rateUsAction)
      .method("notNowAction", &RateUsScript::notNowAction)
      .method("feedbackAction", &RateUsScript::feedbackAction);
}

// ---- HrefManager --------------------------------------------------------------------

void HrefManager::start() {
  LinkText* label = getComponent<LinkText>();
  // Without a LinkText, label_ stays empty and subscription_ stays 0, which onDisable takes as
  // nothing to remove.
  if (!label) return;
  label_ = label;
  subscription_ = label->onLinkClick.subscribe(this, [this](const std::string& name) { OnHrefClick(name); });
}

void HrefManager::onDisable() {
  if (LinkText* label = label_.get(); label && subscription_ != 0) label->onLinkClick.unsubscribe(subscription_);
  subscription_ = 0;
  label_.reset();
}

void HrefManager::OnHrefClick(std::string linkName) {
  Log::write("Click on the " + linkName);
  // The first entry with the name wins, so a later duplicate is not reached; an unknown name is
  // only logged.
  for (const HyperLinkDetails& d : hyperLinkDetails)
    if (d.hyperlinkName == linkName) {
      Application::openURL(d.hyperlinkURL);
      return;
    }
}

DC_REGISTER(HrefManager, c) {
  c.field("hyperLinkDetails", &HrefManager::hyperLinkDetails).method("OnHrefClick", &HrefManager::OnHrefClick);
}

}  // namespace dc
