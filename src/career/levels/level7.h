#pragma once
// Career level 7, the helicopter's own: carry a container to the junkyard,
// then a second one.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace dc {

class CareerModeManager;
class ChangeControls;

class Level7 : public Component {
 public:
  static constexpr const char* kDroppedText =
      "Congratulations! You have dropped the container at the junkyard. Now continue transporting junk container "
      "outside the city.";
  // Helicopter elements beyond the shared roles.
  static constexpr std::size_t kSecondContainer = 3;
  static constexpr std::size_t kSecondPickSign = 4;
  static constexpr std::size_t kSecondDropSign = 5;
  static constexpr std::size_t kHeliElements = 6;

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> heliObjects;
  Ref<GameObject> spawnpoint;  // where the second container is placed
  Ref<GameObject> trashBar;    // the progress bar's panel, hidden in this level
  int objective = 0;
  Ref<GameObject> mainCam;
  Ref<CareerModeManager> manager;
  Vec3 heliPos{3, 3, 3};

  void start() override;
  void update() override;

  void Objective1();
  void Objective1Completed();
  void Objective2Completed();
  Coroutine LevelCompleted();
  void GameOver();
  void PressOk();

 private:
  void firstDelivery();
  void secondDelivery();
};

}  // namespace dc
