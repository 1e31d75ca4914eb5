/*
 * Turns a menu choice into a game mode and a scene load. Career and free mode both load
 * LevelSelection, whose start() reads GameConstants::gameMode to choose its first panel, so the
 * mode must be set before the load.
 */
#include "frontend/game_mode_script.h"

#include "frontend/live_ads.h"
#include "frontend/scene_refs.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::ads;
using frontend::playClick;

// Static, so the value outlives the menu component and its scene.
int GameModeScript::CurrentMode = 0;

// The scale is shared by the whole game, so a pause left on by another scene ends here.
void GameModeScript::start() { Time::setTimeScale(1); }

void GameModeScript::update() {
  if (!Input::getKeyDown(ids::key::Back)) return;
  playClick(buttonClick);
  SceneManager::loadScene(ids::build::MainMenu);
}

// Both career hooks end up here and differ only in the number stored. With no live ad manager the
// ad is skipped and the load goes on.
void GameModeScript::enterCareer(int mode) {
  // The ad sequence runs on the ad manager, so it goes on in the next scene.
  if (AdsManager* a = ads()) a->ShowInterstatialCoroutine();
  CurrentMode = mode;
  playClick(buttonClick);
  GameConstants::gameMode = ids::mode::Career;
  SceneManager::loadScene(ids::scene::LevelSelection);
}

void GameModeScript::hookLoadCareerMode() { enterCareer(1); }
void GameModeScript::hookLoadCareerMode2() { enterCareer(2); }

void GameModeScript::hookLoadFreeMode() {
  playClick(buttonClick);
  if (AdsManager* a = ads()) a->ShowInterstatialCoroutine();
  // CurrentMode is not touched: after the second career entry and then free mode it still holds 2.
  GameConstants::gameMode = ids::mode::Free;
  SceneManager::loadScene(ids::scene::LevelSelection);
}

void GameModeScript::hookLoadMainMenu() {
  playClick(buttonClick);
  SceneManager::loadScene(ids::scene::MainMenu);
}

void GameModeScript::hookProvingGround() {
  playClick(buttonClick);
  SceneManager::loadScene(ids::scene::ProvingGround);
}

DC_REGISTER(GameModeScript, c) {
  c.field("buttonClick", &GameModeScript::buttonClick)
      .staticField("CurrentMode", &GameModeScript::CurrentMode)
      .method("hookLoadCareerMode", &GameModeScript::hookLoadCareerMode)
      .method("hookLoadCareerMode2", &GameModeScript::hookLoadCareerMode2)
      .method("hookLoadFreeMode", &GameModeScript::hookLoadFreeMode)
      .method("hookLoadMainMenu", &GameModeScript::hookLoadMainMenu)
      .method("hookProvingGround", &GameModeScript::hookProvingGround);
}

}  // namespace dc
