/*
 * Declares a level component whose references come from the registered scene fields and whose
 * `objective` selects the private stage method that update() runs; the public Objective methods
 * prepare a stage or close it, and do not test its progress.
 */
#pragma once
// Career level 9: two buckets with the second truck, sweeping and a dump at
// the yard, then a container with the helicopter.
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

class Level9 : public Component {
 public:
  static constexpr const char* kTruckDoneText =
      "Congratulations! You have cleaned the garbage on the roads. Now move to your next task.";
  static constexpr const char* kPatchesText =
      "Congratulations! You have cleaned the garbage on the roads. Now continue cleaning the city.";
  // Also the number of children that `spawnpoints` must have, one for each bucket position.
  static constexpr int kBuckets = 2;
  static constexpr int kPatchesForPraise = 5;

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  // Set when the praise for the swept patches has been shown, so that it comes once.
  bool once = false;
  bool onceDropped = false;  // kept for the scene; not read
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> truck2Objects;
  std::vector<Ref<GameObject>> heliObjects;
  Ref<GameObject> spawnpoints;
  Ref<Slider> slider;
  bool respawned = false;
  // Refreshed by dumpStage() only, so it is out of date in the other stages.
  bool isCleaned = false;
  std::vector<Ref<GameObject>> patches;
  // 0 loading, 1 dumping, 2 helicopter, 3 finished, -1 crashed.
  int objective = 0;
  Ref<GameObject> mainCam;
  Ref<CareerModeManager> manager;
  Vec3 truck2Pos{3, 3, 3};
  std::vector<std::string> truck2FTextures;
  std::vector<std::string> truck2BTextures;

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
  void ChangeTruck2Texture();
  void fadein();
  void fadeout();

 private:
  void loadStage();
  void dumpStage();
  void heliStage();
};

}  // namespace dc
