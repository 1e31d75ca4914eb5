#pragma once
// Career level 4: sweep the roads with the second truck; after five patches
// the bucket shows up; four buckets and every patch clean finish the level.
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

class Level4 : public Component {
 public:
  static constexpr const char* kHalfText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  static constexpr int kBuckets = 4;
  static constexpr int kPatchesToShowBucket = 5;
  static constexpr int kPatchesLeftAtEnd = 2;  // at most this many counted when the praise at the end comes

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  bool once = false;
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> truck2Objects;
  Ref<GameObject> spawnpoints;
  Ref<Slider> slider;
  std::vector<Ref<GameObject>> patches;
  bool isCleaned = false;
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
  void Objective3();
  void Objective4();
  void ObjectiveCompleted();
  Coroutine LevelCompleted();
  void GameOver();
  void PressOk();
  void ChangeTruck2Texture();

 private:
  void nextBucketAt(float value, void (Level4::*next)(), int stage);
  void praise();
};

}  // namespace dc
