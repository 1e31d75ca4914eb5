#pragma once
// The checkpoint run's own manager: the drum truck is driven with the arrow
// buttons here whatever control set the player chose, so at start it puts
// `controls` to "Arrow" (the player's choice comes back when the scene
// ends), shows the truck's arrow HUD and hides the overview camera. The
// back button and the back key return to the mode menu.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class ChangeControls;

class CheckpointRunManager : public Component {
 public:
  Ref<ChangeControls> changeControls;  // the drum truck's HUD widgets
  Ref<GameObject> mainCamera;          // the overview, hidden once the truck is out

  void start() override;
  void update() override;
  void onDestroy() override;

  void hookBack();

 private:
  std::string playerControls_;  // the choice to give back
  bool took_ = false;
};

}  // namespace dc
