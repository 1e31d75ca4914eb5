/*
 * Loads the gameplay scene behind the loading panel. Enabling the panel starts a coroutine that
 * stores the load in asyncLoad, update polls its progress, and LoadNow lets the new scene open.
 * Both readers test the pointer, as it is null until a load has begun.
 */
#include "frontend/my_script.h"

#include "frontend/scene_refs.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_manager.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::setActive;

void myScript::start() { Time::setTimeScale(1); }

void myScript::onEnable() { startCoroutine(loadSequence()); }

Coroutine myScript::loadSequence() {
  const int scene = GameConstants::gameMode == ids::mode::Free ? ids::build::FreeMode : ids::build::CareerMode;
  auto op = SceneManager::loadSceneAsync(scene);
  // Stored before the null check, so a load that fails to start also clears the one from an
  // earlier enable.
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
  // The comparison is strict: at exactly 0.8 the button stays as it is.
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

}  // namespace dc
