/*
 * Keeps one manager object alive across scenes and carries saved values between the preferences
 * and its fields. instance() finds a manager or builds one; start() then loads the unlocked levels
 * and the rated flag and counts the launch. That load also writes the raised count back, so
 * calling it again counts one more launch.
 */
#include "state/game_manager.h"

#include <fmt/core.h>

#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/prefs.h"
#include "state/game_configurations.h"
#include "state/saved_keys.h"

namespace dc {

Ref<GameManager> GameManager::_instance;

GameManager* GameManager::instance() {
  // The Ref tests false once its manager is gone, so the next call searches again and builds a new
  // object only if the search finds none.
  if (!_instance) _instance = GameObject::findObjectOfType<GameManager>();
  if (!_instance) {
    GameObject* go = GameObject::create("_gamemanager");
    GameObject::dontDestroyOnLoad(go);
    _instance = go->addComponent<GameManager>();
  }
  return _instance.get();
}

// Unlike instance(), asking here creates nothing.
bool GameManager::isActive() { return static_cast<bool>(_instance); }

void GameManager::start() {
  Log::write(fmt::format("GameManager StartCalled From Scene: {}", SceneManager::activeName()));
  Log::write("Initilizing GameManager");
  LoadPersistantProperites();
}

void GameManager::LoadPersistantProperites() {
  Log::write("Loading Persistant Properites of GameManger");
  _unlockedLevels = Prefs::getInt(keys::unlockedLevelsKey, GameConfigurations::UnlockedLevelsAtStart);
  // Only the exact text "true", as Rateus() saves it, raises the flag; other text leaves _rated as
  // it was.
  if (Prefs::getString(keys::Rateuskey) == "true") _rated = true;
  // The counter stops at the largest int rather than wrapping.
  const int n = Prefs::getInt(keys::gamecountkey, 0);
  // A first launch reads 0 and stores 1, the next reads 1 and stores 2.
  const int launches = n < std::numeric_limits<int>::max() ? n + 1 : n;
  _GameCounter = launches;
  Prefs::setInt(keys::gamecountkey, launches);
  Prefs::save();
}

void GameManager::Rateus() {
  _rated = true;
  Prefs::setString(keys::Rateuskey, "true");
  Prefs::save();
}

DC_REGISTER(GameManager, c) {
  c.field("_levelNumber", &GameManager::_levelNumber)
      .field("_vehicleNumber", &GameManager::_vehicleNumber)
      .field("_unlockedvehicleNumber", &GameManager::_unlockedvehicleNumber)
      .field("_currency", &GameManager::_currency)
      .field("_GameCounter", &GameManager::_GameCounter)
      .field("_unlockedLevels", &GameManager::_unlockedLevels)
      .field("_rated", &GameManager::_rated)
      .field("_testMode", &GameManager::_testMode)
      .field("_gameOverState", &GameManager::_gameOverState)
      .method("LoadPersistantProperites", &GameManager::LoadPersistantProperites)
      .method("Rateus", &GameManager::Rateus)
      .method("LevelCompleted", &GameManager::LevelCompleted);
}

}  // namespace dc
