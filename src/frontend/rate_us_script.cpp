/*
 * Closes a rating panel and brings up the game-over panel in its place. The rating answer is also
 * stored, while the other two buttons go through showGameOver and store nothing.
 */
#include "frontend/rate_us_script.h"

#include "frontend/scene_refs.h"
#include "platform/core/registration.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc {

using frontend::setActive;

void RateUsScript::rateUsAction() {
  Prefs::setString(keys::rateUsDialog, "rated");
  // Saved before the panels change, so the answer is kept even when the gameover reference is
  // empty and the method stops below.
  Prefs::save();
  if (!setActive(gameover, true)) return;
  gameObject().setActive(false);
}

void RateUsScript::showGameOver() {
  // The new panel comes first: if it is missing, the dialogue stays up and the player still has a
  // panel.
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

}  // namespace dc
