/*
 * Declares a two-stage pickup level whose steps share one progress number, objective, and the
 * references to the scene objects they act on.
 */
#pragma once
// Career level 5: two bins with the first truck, then dump the load at the yard.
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

class Level5 : public Component {
 public:
  static constexpr const char* kLoadedText =
      "Congratulations! You have picked up all the garbage cans. Now dump them to garbage collecting area.";
  // Also the value objective takes once the load is dumped.
  static constexpr int kBins = 2;

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> truck1Objects;
  Ref<GameObject> spawnpoints;
  Ref<Slider> slider;
  Ref<GameObject> Garage;
  // 0 while loading, 1 while dumping, kBins when done, -1 after a crash.
  int objective = 0;
  Ref<GameObject> mainCam;
  Ref<CareerModeManager> manager;
  Vec3 truck1Pos{3, 3, 3};
  std::vector<std::string> truck1Textures;

  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void ObjectiveCompleted();
  Coroutine LevelCompleted();
  void GameOver();
  void PressOk();
  void ChangeTruck1Texture();

 private:
  // Called from update() while objective is 0; it moves objective to 1.
  void loadStage();
  void dumpStage();
};

}  // namespace dc
