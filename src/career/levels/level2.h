#pragma once
// Career level 2: sweep every dirty patch with the second truck.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class CareerModeManager;
class ChangeControls;

class Level2 : public Component {
 public:
  Ref<ChangeControls> changeControls;
  std::vector<Ref<GameObject>> truck2Objects;
  std::vector<Ref<GameObject>> patches;
  bool isCleaned = false;
  Ref<GameObject> mainCam;
  bool objective = true;  // the one stage is running
  Ref<CareerModeManager> manager;
  Vec3 truck2Pos{3, 3, 3};
  std::vector<std::string> truck2FTextures;
  std::vector<std::string> truck2BTextures;

  void start() override;
  void update() override;

  void Objective1();
  Coroutine LevelCompleted();
  void GameOver();
  void ChangeTruck2Texture();
};

}  // namespace dc
