/*
 * Loads a gameplay scene in the background behind a loading panel and, separately, steps the text
 * of an ad countdown. Enabling the panel starts a coroutine that puts the operation in asyncLoad;
 * from there update watches its progress and LoadNow lets the scene open. The countdown shares no
 * state with the panel and moves one step for each ShowCount call.
 */
#include "frontend/loading.h"

#include <charconv>
#include <cstring>

#include "frontend/frontend_util.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"
#include "state/game_state.h"

namespace dc {

using frontend::setActive;

// ---- myScript ---------------------------------------------------------------------

void myScript::start() { Time::setTimeScale(1); }

void myScript::onEnable() { startCoroutine(loadSequence()); }

Coroutine myScript::loadSequence() {
  auto op = SceneManager::loadSceneAsync(GameConstants::gameMode == "Free" ? 4 : 5);
  // Stored before the null test, so when no operation comes back asyncLoad is empty and both
  // update and LoadNow do nothing.
  asyncLoad = op;
  if (!op) co_return;
  op->allowSceneActivation = false;
  // While activation is held the load is not done: this runs until the
  // player continues (or the panel goes away).
  while (!op->isDone()) {
    co_await nextFrame();
    Log::write("loading Stoped..");
  }
}

void myScript::update() {
  if (asyncLoad && asyncLoad->progress() > kShowContinueAbove) setActive(btn, true);
}

void myScript::LoadNow() {
  if (asyncLoad) asyncLoad->allowSceneActivation = true;
}

void myScript::activatePanel(GameObject* panel) {
  if (panel) panel->setActive(true);
}

DC_REGISTER(myScript, c) {
  c.field("btn", &myScript::btn)
      .field("loadingText", &myScript::loadingText)
      .method("LoadNow", &myScript::LoadNow)
      .method("activatePanel", &myScript::activatePanel);
}

// ---- CountdownManager ------------------------------------------------------------------

void CountdownManager::ShowCount() {
  Text* label = ad_counter_text.get();
  if (!label) return;
  // "Ad coming in : <n> s", written into the label's own storage.
  constexpr std::string_view kPrefix = "Ad coming in : ";
  char buf[48];
  std::memcpy(buf, kPrefix.data(), kPrefix.size());
  // The end bound keeps 2 of the 48 bytes back for the closing " s". The prefix takes 15, which
  // leaves 31 for the digits, more than an int can need, so the error result of to_chars is not
  // tested.
  char* end = std::to_chars(buf + kPrefix.size(), buf + sizeof buf - 2, counter).ptr;
  *end++ = ' ';
  *end++ = 's';
  label->setText(std::string_view(buf, static_cast<std::size_t>(end - buf)));

  // The value is shown before it drops. Starting from 10, the eleventh call writes 0, takes the
  // counter to -1, cancels the scheduled calls, hides the image and sets 10 again for the next
  // round.
  --counter;
  if (counter < 0) {
    cancelInvoke();
    counter = kStart;
    setActive(ad_counter_image, false);
  }
}

DC_REGISTER(CountdownManager, c) {
  c.field("ad_counter_image", &CountdownManager::ad_counter_image)
      .field("ad_counter_text", &CountdownManager::ad_counter_text)
      .method("ShowCount", &CountdownManager::ShowCount)
      .method("ShowAdCounter", &CountdownManager::ShowAdCounter);
}

}  // namespace dc
