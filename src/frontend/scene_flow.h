#pragma once
// The first screens of the game: splash and consent, the main menu, the mode
// menu, and a second pair of play and more-games buttons.
//
// Build indices used as numbers: 0 splash, 1 main menu, 2 mode menu, 4 free
// mode, 5 career. "MainMenu", "GameMode", "LevelSelection" and "GameOver"
// are loaded by name.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"

namespace dc {

// Splash and consent. In the splash scene (build index 0) it asks for consent
// once per installation and then loads the main menu after 5 s; in any other
// scene it only provides the privacy button.
class SplashManage : public Component {
 public:
  std::string MainMenuName;
  Ref<GameObject> TermsPanel;
  Ref<GameObject> PrivacyButton;
  Ref<GameObject> Background;

  void start() override;

  void OnClickYes();
  void OnClickNo();
  void LoadNextScene();
  void privacyPolicyBtn();

  // Mirrors the saved consent.
  bool consent() const noexcept { return userConsent; }

 private:
  void answer(bool agreed);
  bool inSplashScene() const;

  bool userConsent = false;
};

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

class LoadGameMode : public Component {
 public:
  Ref<AudioSource> buttonClick;

  void hookLoadGameMode();
  void hookLoadMoreApps();
};

// The mode menu.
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

 private:
  void enterCareer(int mode);
};

}  // namespace dc
