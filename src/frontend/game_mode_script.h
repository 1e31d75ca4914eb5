#pragma once
// The mode menu.
#include "platform/core/component.h"
#include "platform/media/audio.h"

namespace dc {

class GameModeScript : public Component {
 public:
  Ref<AudioSource> buttonClick;
  // 1 after hookLoadCareerMode, 2 after hookLoadCareerMode2; nothing reads it.
  static int CurrentMode;

  void start() override;
  // The back key returns to the main menu at once.
  void update() override;

  void hookLoadCareerMode();
  void hookLoadCareerMode2();
  void hookLoadFreeMode();
  void hookLoadMainMenu();
  // The test track for the vehicles; no ad, the game mode stays as it is.
  void hookProvingGround();

 private:
  void enterCareer(int mode);
};

}  // namespace dc
