#pragma once
// The level panel of "LevelSelection" (career only).
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"

namespace dc {

// Locks the levels not yet unlocked, highlights the chosen level and records
// it with the vehicle that level starts with.
class LevelSelecScript : public Component {
 public:
  static constexpr int kLevelButtons = 12;
  // The career's levels: the buttons past them have no level behind them.
  static constexpr int kCareerLevels = 10;
  // The vehicle each level button starts with (0 first truck, 1 second truck, 2 helicopter).
  static constexpr std::array<int, kLevelButtons> kStartVehicle = {0, 1, 1, 1, 0, 1, 0, 1, 2, 0, 1, 0};

  std::vector<Ref<GameObject>> bucketImages;  // highlight per level button
  std::vector<Ref<GameObject>> lockImages;    // each carries the level's Button
  Ref<GameObject> loadingImage;
  Ref<AudioSource> buttonClick;
  int selectedImage = 0;  // kept for the scene; not used

  void start() override;
  // The back key returns to the mode menu.
  void update() override;

  void hookLevelSelected(int levelIndex);
  void hookGoBackToGameMode();
  void hookGoToVehicleSelection();

  int lastSelected() const noexcept { return lastSelectedLevel; }

 private:
  void refreshHighlight();
  void lockLevelsAbove(int completed);
  static void showLock(GameObject& button, std::string_view why);

  int lastSelectedLevel = 0;
};

}  // namespace dc
