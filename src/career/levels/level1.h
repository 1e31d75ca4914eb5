#pragma once
// Career level 1: one stage per vehicle. Played from the level list it is one
// stage (a bin with the first truck, dumped at the yard); started with
// `loadedLevel` 1 or 2 it enters the second truck's or the helicopter's stage
// directly.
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

class Level1 : public Component {
 public:
  static constexpr double kTruck1DoneWait = 0.5;
  static constexpr double kTruck2DoneWait = 0.1;
  static constexpr double kLevelCompletedWait = 0.4;
  static constexpr const char* kTruck1DoneText =
      "Congratulations! You have completed your first task. Now complete second task using another truck.";
  static constexpr const char* kTruck2DoneText =
      "Congratulations! You have completed your second task. Now complete last task using the helicopter.";

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> Arrows;  // guide arrows, one per stage
  std::vector<Ref<GameObject>> truck1Objects;
  std::vector<Ref<GameObject>> truck2Objects;
  std::vector<Ref<GameObject>> patches;
  std::vector<Ref<GameObject>> heliObjects;
  Ref<GameObject> spawnpoints;
  Ref<GameObject> Garage;
  Ref<Slider> slider;
  bool isCleaned = false;
  int objective = 0;
  Ref<GameObject> mainCam;
  Ref<CareerModeManager> manager;
  std::vector<std::string> truck1Textures;
  std::vector<std::string> truck2FTextures;
  std::vector<std::string> truck2BTextures;
  Vec3 truck1Pos{3, 3, 3};
  Vec3 truck2Pos{3, 3, 3};
  Vec3 heliPos{3, 3, 3};

  void awake() override;
  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void Objective3();
  Coroutine Objective1Completed();
  Coroutine Objective2Completed();
  void Objective3Completed();
  Coroutine LevelCompleted();
  void GameOver();
  void PressOk();
  void ChangeTruck1Texture();
  void ChangeTruck2Texture();
  void fadein();
  void fadeout();

 private:
  void showOnlyArrow(std::size_t i);
  void truck1Stage();
  void truck2Stage();
  void heliStage();
};

}  // namespace dc
