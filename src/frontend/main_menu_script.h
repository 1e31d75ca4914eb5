#pragma once
// The main menu.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"

namespace dc {

class MainMenuScript : public Component {
 public:
  Ref<GameObject> exitPanel;
  Ref<GameObject> infoPanal;
  Ref<GameObject> privacyBTN;
  Ref<AudioSource> buttonClick;

  void start() override;
  // The back key opens the exit panel; a back key while it is open does nothing.
  void update() override;

  void hideInfoPanel();
  void hideExitPanel();
  void exitGame();
  void hookLoadGameMode();
  void hookLoadMoreApps();
  void hookLoadRateUs();
};

}  // namespace dc
