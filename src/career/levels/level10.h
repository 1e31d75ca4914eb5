#pragma once
// Career level 10, the last: two bins with the first truck and a dump; two
// buckets with the second truck, sweeping and a dump; a container with the
// helicopter. The two trucks share the progress slider: the bins fill it to
// one half, the buckets to the end.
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

class Level10 : public Component {
 public:
  static constexpr const char* kTruck1DoneText =
      "Congratulations! You have cleaned the garbage on the roads. Continue your duty using sweeper truck.";
  static constexpr const char* kTruck2DoneText =
      "Congratulations! You have cleaned the garbage on the roads. Now move to your next task.";
  static constexpr int kSteps = 4;  // two bins, two buckets
  static constexpr std::size_t kSpawnPoints = 4;

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> truck1Objects;
  bool isDrumRespawned = false;
  std::vector<Ref<GameObject>> truck2Objects;
  bool isBucketRespawned = false;
  std::vector<Ref<GameObject>> patches;
  std::vector<Ref<GameObject>> heliObjects;
  Ref<GameObject> spawnpoints;
  Ref<Slider> slider;
  bool isCleaned = false;
  int objective = 0;
  Ref<GameObject> mainCam;
  Ref<CareerModeManager> manager;
  Vec3 truck1Pos{3, 3, 3};
  Vec3 truck2Pos{3, 3, 3};
  Vec3 heliPos{3, 3, 3};
  std::vector<std::string> truck1Textures;
  std::vector<std::string> truck2FTextures;
  std::vector<std::string> truck2BTextures;

  void start() override;
  void update() override;

  void Objective1();
  Coroutine Objective1Completed();
  void Objective2();
  Coroutine Objective2Completed();
  void Objective3();
  void Objective3Completed();
  Coroutine LevelCompleted();
  void GameOver();
  void PressOk();
  void ChangeTruck1Texture();
  void ChangeTruck2Texture();
  void fadein();
  void fadeout();

 private:
  void truck1Stage();
  void truck2Stage();
  void heliStage();
  void stageDone(int stage, const char* text);
};

}  // namespace dc
