#pragma once
// The panel switcher of "LevelSelection". Career walks level -> vehicle ->
// control -> career scene; free mode walks vehicle -> control -> free-mode
// scene.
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

}  // namespace dc
