#pragma once
// The panels of "LevelSelection": the panel switcher, the level panel (career
// only) and the control panel. Career walks level -> vehicle -> control ->
// career scene (5); free mode walks vehicle -> control -> free-mode scene (4).
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"

namespace dc {

class ChangeSelectionPanals : public Component {
 public:
  Ref<GameObject> levelPanal;
  Ref<GameObject> vehiclePanal;
  Ref<GameObject> controlPanal;
  Ref<GameObject> vehicles;  // root of the vehicle previews, shown with the vehicle panel
  Ref<AudioSource> buttonClick;

  void start() override;

  // Career: shows the level panel. Free: back to the mode menu.
  void hookLevelSelection();
  void hookVehicleSelection();
  void hookControlSelection();
  void showSmartttBanner();

 private:
  enum class Panel { Level, Vehicle, Control };
  void show(Panel p);
};

class LevelSelecScript : public Component {
 public:
  static constexpr int kLevelButtons = 12;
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

  int lastSelectedLevel = 0;
};

class ControlSelectionScript : public Component {
 public:
  // [0] the choices for the two trucks, [1] those for the helicopter.
  std::vector<Ref<GameObject>> controls;
  Ref<GameObject> loadingImage;  // the loading panel; showing it starts the load
  Ref<AudioSource> buttonClick;

  void start() override;
  void update() override;

  void hookSteering();
  void hookTilt();
  void hookArrow();
  void hookGamePlay();
  // Direct loads of the gameplay scenes, kept for scenes that want them.
  Coroutine hookFreeMode();
  Coroutine hookCareerMode();

 private:
  void showControlsForVehicle();
};

}  // namespace dc
