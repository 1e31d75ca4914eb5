/*
 * Declares a level that tracks two kinds of progress side by side: objective for the bucket
 * stages, and patches with isCleaned for the sweeping. The patch constants set when praise is due
 * and when the bucket comes out.
 */
#pragma once
// Career level 6: sweep with the second truck; after five patches the bucket
// shows up; two buckets, then dump the load with every patch clean.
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

class Level6 : public Component {
 public:
  static constexpr const char* kDumpedText =
      "Congratulations! You have dumped the garbage at the destination. Now continue cleaning the city.";
  static constexpr const char* kHalfText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  // Also the value of objective when the level is done, so it has to differ from the stages 0 and
  // 1.
  static constexpr int kBuckets = 2;
  static constexpr int kPatchesToShowBucket = 5;
  // Upper limit of the patch counter for the praise after the dump.
  static constexpr int kPatchesLeftAtEnd = 2;

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  // Set by whichever branch of praise() fires first; it blocks the other.
  bool once = false;
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> truck2Objects;
  Ref<GameObject> spawnpoints;
  Ref<Slider> slider;
  Ref<GameObject> Garage;
  std::vector<Ref<GameObject>> patches;
  bool isCleaned = false;
  // 0 while loading, 1 while dumping, kBuckets when done, -1 after a crash.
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
  void ObjectiveCompleted();
  Coroutine LevelCompleted();
  void GameOver();
  void PressOk();
  void ChangeTruck2Texture();

 private:
  void dumpStage();
  void praise();
};

}  // namespace dc
