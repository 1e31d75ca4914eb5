#pragma once
// Splash and consent.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace dc {

// In the splash scene it asks for consent once per installation and then
// loads the main menu after 5 s; in any other scene it only provides the
// privacy button. Ads start at the splash only with consent: after a Yes on
// the panel, and on later launches when the saved answer is a Yes.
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

}  // namespace dc
