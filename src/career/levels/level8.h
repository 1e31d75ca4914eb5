#pragma once
// Career level 8: two bins with the first truck and a dump at the yard, then
// a container with the helicopter.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace dc {

class CareerModeManager;
class ChangeControls;

class Level8 : public Component {
 public:
  static constexpr const char* kTruckDoneText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  static constexpr int kBins = 2;

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> truck1Objects;
  std::vector<Ref<GameObject>> heliObjects;
  Ref<GameObject> spawnpoints;
  Ref<Slider> slider;
  bool respawned = false;  // the bin has been moved to its second spot
  int objective = 0;
  Ref<GameObject> mainCam;
  Ref<CareerModeManager> manager;
  Vec3 truck1Pos{3, 3, 3};
  std::vector<std::string> truck1Textures;

  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  Coroutine Objective2Completed();
  void Objective3();
  void Objective3Completed();
  Coroutine LevelCompleted();
  void GameOver();
  void PressOk();
  void ChangeTruck1Texture();
  void fadein();
  void fadeout();

 private:
  void loadStage();
  void dumpStage();
  void heliStage();
};

}  // namespace dc
