#pragma once
// Career level 10, the last: two bins with the first truck and a dump; two
// buckets with the second truck, sweeping and a dump; a container with the
// helicopter. The two trucks share the progress slider: the bins fill it to
// one half, the buckets to the end.
#include "career/levels/level_script.h"

namespace dc {

class Level10 : public LevelScript {
 public:
  static constexpr const char* kTruck1DoneText =
      "Congratulations! You have cleaned the garbage on the roads. Continue your duty using sweeper truck.";
  static constexpr const char* kTruck2DoneText = kRoadsDoneText;
  static constexpr int kSteps = levels::planOf(10).bins(levels::kTruck1) + levels::planOf(10).bins(levels::kTruck2);
  static constexpr std::size_t kSpawnPoints = kSteps;

  bool isDrumRespawned = false;
  bool isBucketRespawned = false;
  Level10() : LevelScript(10, levels::planOf(10), true) {}

  void start() override;
  void update() override;

  void Objective1();
  Coroutine Objective1Completed();
  void Objective2();
  Coroutine Objective2Completed();
  void Objective3();
  Coroutine LevelCompleted() override;

 private:
  void truck1Stage();
  void truck2Stage();
  void heliStage();
};

}  // namespace dc
