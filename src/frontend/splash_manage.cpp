/*
 * Takes the player from the splash scene to the main menu once a yes or no answer is on record.
 * start() either waits for the terms panel or, with a saved answer, schedules the load; the two
 * button handlers go through answer(), which saves the choice and schedules it instead. Both ways
 * end in LoadNextScene().
 */
#include "frontend/splash_manage.h"

#include "frontend/external_links.h"
#include "frontend/live_ads.h"
#include "frontend/scene_refs.h"
#include "platform/core/registration.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::ads;
using frontend::setActive;

namespace {
constexpr double kSplashDelay = 5.0;

void startAds() {
  if (AdsManager* a = ads()) a->InitializeAds();
}
}  // namespace

bool SplashManage::inSplashScene() const { return SceneManager::activeBuildIndex() == ids::build::Splash; }

void SplashManage::start() {
  if (!inSplashScene()) {
    // Outside the splash scene this component only offers the privacy button.
    if (!setActive(Background, false)) return;
    setActive(PrivacyButton, true);
    return;
  }
  if (Prefs::getInt(keys::TermsShown, 0) == 0) {
    // First launch: wait for the player's answer.
    setActive(TermsPanel, true);
    // No load is scheduled on this path, so the splash stays until a button calls answer().
    return;
  }
  // A missing key reads as 0, which counts as a No. answer() writes only 0 or 1, so the two tests
  // below agree on what it saved.
  const int saved = Prefs::getInt(keys::userConsent, 0);
  userConsent = saved != 0;
  if (saved == 1) startAds();
  invoke("LoadNextScene", kSplashDelay);
}

void SplashManage::answer(bool agreed) {
  // Saved before the panel is touched, so the early return below cannot skip it.
  Prefs::setInt(keys::userConsent, agreed ? 1 : 0);
  Prefs::setInt(keys::TermsShown, 1);
  userConsent = agreed;
  // A No keeps the ad network untouched for the rest of the run, as on every
  // later launch after it.
  if (agreed) startAds();
  if (!setActive(TermsPanel, false)) return;
  if (inSplashScene()) invoke("LoadNextScene", kSplashDelay);
}

void SplashManage::OnClickYes() { answer(true); }
void SplashManage::OnClickNo() { answer(false); }

void SplashManage::LoadNextScene() {
  // Tested again because another scene may have become active during the delay.
  if (!inSplashScene()) return;
  SceneManager::loadScene(MainMenuName);
}

void SplashManage::privacyPolicyBtn() { Application::openURL(links::kPrivacyPolicy); }

DC_REGISTER(SplashManage, c) {
  c.field("MainMenuName", &SplashManage::MainMenuName)
      .field("TermsPanel", &SplashManage::TermsPanel)
      .field("PrivacyButton", &SplashManage::PrivacyButton)
      .field("Background", &SplashManage::Background)
      .method("OnClickYes", &SplashManage::OnClickYes)
      .method("OnClickNo", &SplashManage::OnClickNo)
      .method("LoadNextScene", &SplashManage::LoadNextScene)
      .method("privacyPolicyBtn", &SplashManage::privacyPolicyBtn);
}

}  // namespace dc
