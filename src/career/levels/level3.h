#pragma once
// Career level 3: four bins with the first truck, one after another.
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

class Level3 : public Component {
 public:
  static constexpr const char* kHalfText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  static constexpr int kBins = 4;

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> truck1Objects;
  Ref<GameObject> spawnpoints;
  Ref<Slider> slider;
  int objective = 0;
  Ref<GameObject> mainCam;
  Ref<CareerModeManager> manager;
  Vec3 truck1Pos{3, 3, 3};
  std::vector<std::string> truck1Textures;

  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void Objective3();
  void Objective4();
  void ObjectiveCompleted();
  Coroutine LevelCompleted();
  void GameOver();
  void PressOk();
  void ChangeTruck1Texture();

 private:
  // The next bin at its spot once the slider reaches `value`.
  void nextBinAt(float value, void (Level3::*next)(), int stage);
};

}  // namespace dc
