#pragma once
// Career level 7, the helicopter's own: carry a container to the junkyard,
// then a second one.
#include "career/levels/level_script.h"

namespace dc {

class Level7 : public LevelScript {
 public:
  static constexpr const char* kDroppedText =
      "Congratulations! You have dropped the container at the junkyard. Now continue transporting junk container "
      "outside the city.";
  // Helicopter elements beyond the shared roles.
  static constexpr std::size_t kSecondContainer = 3;
  static constexpr std::size_t kSecondPickSign = 4;
  static constexpr std::size_t kSecondDropSign = 5;
  static constexpr std::size_t kHeliElements = 6;

  Ref<GameObject> spawnpoint;  // where the second container is placed
  Ref<GameObject> trashBar;    // the progress bar's panel, hidden in this level
  Level7() : LevelScript(7, levels::planOf(7), true) {}

  void start() override;
  void update() override;

  void Objective1();
  void Objective1Completed();
  void Objective2Completed();

 private:
  void firstDelivery();
  void secondDelivery();
};

}  // namespace dc
