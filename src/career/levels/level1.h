#pragma once
// Career level 1: one stage per vehicle. Played from the level list it is one
// stage (a bin with the first truck, dumped at the yard); started with
// `loadedLevel` 1 or 2 it enters the second truck's or the helicopter's stage
// directly.
#include <vector>

#include "career/levels/level_script.h"

namespace dc {

class Level1 : public LevelScript {
 public:
  static constexpr double kTruck1DoneWait = 0.5;
  static constexpr double kTruck2DoneWait = 0.1;
  static constexpr double kLevelCompletedWait = 0.4;
  static constexpr const char* kTruck1DoneText =
      "Congratulations! You have completed your first task. Now complete second task using another truck.";
  static constexpr const char* kTruck2DoneText =
      "Congratulations! You have completed your second task. Now complete last task using the helicopter.";

  std::vector<Ref<GameObject>> Arrows;  // guide arrows, one per stage
  Level1() : LevelScript(1, levels::planOf(1), false) {}

  void awake() override;
  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void Objective3();
  Coroutine Objective1Completed();
  Coroutine Objective2Completed();
  void Objective3Completed() override;
  Coroutine LevelCompleted() override;
  void PressOk() override;

 private:
  void showOnlyArrow(std::size_t i);
  void truck1Stage();
  void truck2Stage();
  void heliStage();
  // A truck's stage over: the truck put away after `delay`; then the level
  // completed when it was entered at `stage`, else the word for the next.
  Coroutine truckDone(double delay, const Objects& truck, int stage, const char* text);
};

}  // namespace dc
