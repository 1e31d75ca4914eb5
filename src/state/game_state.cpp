/*
 * Keeps the game's state in two layers. The GameConstants statics hold the current choices and
 * progress in memory only, shared by whatever code reads them and put back together by one reset.
 * GameManager is a component reached through instance(), which finds or creates it; its start()
 * reads the unlocked levels, rating and launch count from the saved preferences and writes the new
 * count back. Both types register their fields by name, so those strings are an interface of their
 * own.
 */
#include "state/game_state.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"
#include "state/saved_keys.h"

namespace dc {

// These initial values are repeated in resetToInitialValues(); a changed default or an added field
// has to go into both places.
int GameConstants::selectedLevel = 0;
int GameConstants::loadedLevel = 0;
int GameConstants::completedLevel = 0;
float GameConstants::divider = 0;
bool GameConstants::ifHidePanel = false;
// Spelled exactly as ids::mode::Career; another spelling would take neither mode's branch.
std::string GameConstants::gameMode = "Career";
std::string GameConstants::controls = "Steering";
int GameConstants::vehicle = 0;
int GameConstants::texture = 0;
bool GameConstants::crashed = false;
bool GameConstants::isDrumPicked = false;
bool GameConstants::isDrumDroped = false;
bool GameConstants::isBucketPicked = false;
bool GameConstants::isBucketDroped = false;
bool GameConstants::isContainerPicked = false;
bool GameConstants::isContainerDroped = false;
bool GameConstants::isLevelCompleted = false;
bool GameConstants::MainMenuAdd = false;
bool GameConstants::MainMenuAddShowdOnce = false;
bool GameConstants::InfoShowen = false;

// Being static, these fields outlive every scene load, so nothing returns them to their defaults
// until this runs. It leaves the saved preferences alone.
void GameConstants::resetToInitialValues() {
  selectedLevel = loadedLevel = completedLevel = 0;
  divider = 0;
  ifHidePanel = false;
  gameMode = "Career";
  controls = "Steering";
  vehicle = texture = 0;
  crashed = isDrumPicked = isDrumDroped = isBucketPicked = isBucketDroped = false;
  isContainerPicked = isContainerDroped = isLevelCompleted = false;
  MainMenuAdd = MainMenuAddShowdOnce = InfoShowen = false;
}

DC_REGISTER(GameConstants, c) {
  // The strings keep the fields' odd spellings, such as "isDrumDroped"; a lookup by name has to
  // use the same spelling.
  c.staticField("selectedLevel", &GameConstants::selectedLevel)
      .staticField("loadedLevel", &GameConstants::loadedLevel)
      .staticField("completedLevel", &GameConstants::completedLevel)
      .staticField("divider", &GameConstants::divider)
      .staticField("ifHidePanel", &GameConstants::ifHidePanel)
      .staticField("gameMode", &GameConstants::gameMode)
      .staticField("controls", &GameConstants::controls)
      .staticField("vehicle", &GameConstants::vehicle)
      .staticField("texture", &GameConstants::texture)
      .staticField("crashed", &GameConstants::crashed)
      .staticField("isDrumPicked", &GameConstants::isDrumPicked)
      .staticField("isDrumDroped", &GameConstants::isDrumDroped)
      .staticField("isBucketPicked", &GameConstants::isBucketPicked)
      .staticField("isBucketDroped", &GameConstants::isBucketDroped)
      .staticField("isContainerPicked", &GameConstants::isContainerPicked)
      .staticField("isContainerDroped", &GameConstants::isContainerDroped)
      .staticField("isLevelCompleted", &GameConstants::isLevelCompleted)
      .staticField("MainMenuAdd", &GameConstants::MainMenuAdd)
      .staticField("MainMenuAddShowdOnce", &GameConstants::MainMenuAddShowdOnce)
      .staticField("InfoShowen", &GameConstants::InfoShowen);
}

// ---- GameManager -------------------------------------------------------------

Ref<GameManager> GameManager::_instance;

// Tries the cached reference, then a search of the live objects, and only then creates a manager,
// so an existing one is preferred to a second.
GameManager* GameManager::instance() {
  if (!_instance) _instance = GameObject::findObjectOfType<GameManager>();
  if (!_instance) {
    GameObject* go = GameObject::create("_gamemanager");
    // Without this the next scene load would take the created object away, and a replacement's
    // start() would count one more launch.
    GameObject::dontDestroyOnLoad(go);
    _instance = go->addComponent<GameManager>();
  }
  return _instance.get();
}

// Unlike instance(), this neither searches nor creates, so asking has no side effect.
bool GameManager::isActive() { return static_cast<bool>(_instance); }

void GameManager::start() {
  Log::write("GameManager StartCalled From Scene: " + SceneManager::activeName());
  Log::write("Initilizing GameManager");
  LoadPersistantProperites();
}

// Every call counts as a launch, including one made through the registered method name, so calling
// it again to refresh the values also raises the counter.
void GameManager::LoadPersistantProperites() {
  Log::write("Loading Persistant Properites of GameManger");
  _unlockedLevels = Prefs::getInt(keys::unlockedLevelsKey, GameConfigurations::UnlockedLevelsAtStart);
  // Only raises the flag: any other stored value leaves _rated as it was.
  if (Prefs::getString(keys::Rateuskey) == "true") _rated = true;
  // With nothing stored, n is 0 and both the field and the preference become 1; a stored 4 becomes
  // 5.
  const int n = Prefs::getInt(keys::gamecountkey, 0);
  _GameCounter = n + 1;
  Prefs::setInt(keys::gamecountkey, n + 1);
  Prefs::save();
}

// Sets the field for this run and the preference for later ones. The text "true" must match the
// comparison in LoadPersistantProperites().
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
