#pragma once
// The end of a level that a job itself closes: the level is stored as
// completed and the game-over scene follows. For .cpp files only.
#include <string>

#include "platform/scene/scene_manager.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::machinery {

inline constexpr const char* kLevelCompleted = "completed";

inline void completeLevel() {
  Prefs::setString(keys::levelState, kLevelCompleted);
  Prefs::save();
  SceneManager::loadScene(ids::scene::GameOver);
}

}  // namespace dc::machinery
