/*
 * Holds the game's session numbers in one component, reached through a static reference. The
 * setters change memory only; what outlasts the process goes through LoadPersistantProperites and
 * Rateus. The fields start at usable defaults, which stand until start has run.
 */
#pragma once
// The optional persistent singleton that counts launches and remembers the
// rated flag.
#include <utility>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/object.h"

namespace dc {

// The numbers are explicit, so reordering the names does not change stored values.
enum class GameOverState { success = 0, fail = 1, timeUp = 2, crashed = 3 };

// Pairs each value with its text; a new outcome needs an entry here as well.
template <>
struct EnumNames<GameOverState> {
  static constexpr std::pair<GameOverState, const char*> values[] = {{GameOverState::success, "success"},
                                                                     {GameOverState::fail, "fail"},
                                                                     {GameOverState::timeUp, "timeUp"},
                                                                     {GameOverState::crashed, "crashed"}};
};

class GameManager : public Component {
 public:
  // The single GameManager: an existing one from the loaded scenes, or a new
  // object "_gamemanager" kept across scene loads.
  static GameManager* instance();
  // True once the shared reference holds a live manager; asking does not create one.
  static bool isActive();

  void start() override;

  void LoadPersistantProperites();
  void Rateus();
  // Moves to the next number without an upper limit and without saving or unlocking anything.
  void LevelCompleted() { ++_levelNumber; }

  int LevelNumber() const { return _levelNumber; }
  void setLevelNumber(int v) { _levelNumber = v; }
  int VeichleNumber() const { return _vehicleNumber; }
  void setVeichleNumber(int v) { _vehicleNumber = v; }
  int Currency() const { return _currency; }
  void setCurrency(int v) { _currency = v; }
  int GameCounter() const { return _GameCounter; }
  bool TestMode() const { return _testMode; }
  void setTestMode(bool v) { _testMode = v; }
  GameOverState gameOverState() const { return _gameOverState; }
  void setGameOverState(GameOverState s) { _gameOverState = s; }
  bool rated() const { return _rated; }
  int unlockedLevels() const { return _unlockedLevels; }

  // Empty until instance is first called, so callers should go through that and not read this
  // directly.
  static Ref<GameManager> _instance;

  int _levelNumber = 1;
  int _vehicleNumber = 1;
  int _unlockedvehicleNumber = 1;
  int _currency = 0;
  int _GameCounter = 0;
  // Replaced by the saved count on load, so a value set in the scene does not last past start.
  int _unlockedLevels = 1;
  bool _rated = false;
  bool _testMode = false;
  GameOverState _gameOverState = GameOverState::success;
};

}  // namespace dc
