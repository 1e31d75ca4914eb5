/*
 * Shows the outcome of the finished run once, then listens for the back key. The first update
 * reads the saved level state, the fail reason in GameConstants and the manager's screen counter,
 * and from these chooses between the rate-us panel and the result. Later updates leave the panels
 * alone, so the buttons can switch them without being overruled.
 */
#include "frontend/game_over_screen.h"

#include <string_view>

#include "frontend/external_links.h"
#include "frontend/scene_refs.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::playClick;
using frontend::setActive;

namespace {
// The values of "levelState" and "rateUsDialog" this screen reads.
constexpr std::string_view kCompleted = "completed";
constexpr std::string_view kRated = "rated";
}  // namespace

void GameOverScreen::start() {
  Time::setTimeScale(1);
  Log::write("Logging Screen: Game_Over");
}

void GameOverScreen::update() {
  if (!panelsShown_) showPanels();
  if (Input::getKeyDown(ids::key::Back)) answerBackKey();
}

void GameOverScreen::showPanels() {
  panelsShown_ = true;
  const bool completed = Prefs::getString(keys::levelState) == kCompleted;
  setActive(completedPanel, completed);
  setActive(failedPanel, !completed);
  // A lost run names its cause in place of the panel's own message.
  const std::string_view why = failReasonLine(GameConstants::failReason);
  // An empty reason keeps the text the label already has.
  if (Text* message = failedMessage.get(); message && !completed && !why.empty()) message->setText(why);

  const GameManager* manager = gameManager.get();
  const int count = manager ? manager->GameCounter() : 0;
  // With rateUsEvery at 3, counts 3 and 6 offer the panel and 4 does not. Count 0 is excluded
  // because 0 % 3 is also 0, and rateUsEvery is tested before the division to keep a zero divisor
  // out. A missing panel means no offer, so the result still appears.
  rateUsOffered_ = count > 0 && rateUsEvery > 0 && count % rateUsEvery == 0 && !rated() && rateUsPanel;
  setActive(rateUsPanel, rateUsOffered_);
  setActive(result, !rateUsOffered_);
}

// Either record is enough: the saved string or the manager's own flag.
bool GameOverScreen::rated() const {
  if (Prefs::getString(keys::rateUsDialog) == kRated) return true;
  const GameManager* manager = gameManager.get();
  return manager && manager->rated();
}

void GameOverScreen::answerBackKey() {
  ExitDialouge* dialog = exitDialog.get();
  if (!dialog) return;
  GameObject& g = dialog->gameObject();
  if (!g.activeSelf()) {
    // Activated first, because Show plays a clip of the dialog's own Animation.
    g.setActive(true);
    dialog->Show();
  } else {
    dialog->hide();
  }
}

void GameOverScreen::hookLoadMainMenu() {
  playClick(buttonClick);
  SceneManager::loadScene(ids::scene::MainMenu);
}

void GameOverScreen::hookLoadRateUs() {
  playClick(buttonClick);
  Application::openURL(links::kThisGameStorePage);
  // The tap itself counts as rating; nothing waits for an outcome from the store page.
  if (GameManager* manager = gameManager.get()) manager->Rateus();
}

DC_REGISTER(GameOverScreen, c) {
  c.field("result", &GameOverScreen::result)
      .field("completedPanel", &GameOverScreen::completedPanel)
      .field("failedPanel", &GameOverScreen::failedPanel)
      .field("failedMessage", &GameOverScreen::failedMessage)
      .field("rateUsPanel", &GameOverScreen::rateUsPanel)
      .field("gameManager", &GameOverScreen::gameManager)
      .field("exitDialog", &GameOverScreen::exitDialog)
      .field("buttonClick", &GameOverScreen::buttonClick)
      .field("rateUsEvery", &GameOverScreen::rateUsEvery, Limits::atLeast(1))
      .method("hookLoadMainMenu", &GameOverScreen::hookLoadMainMenu)
      .method("hookLoadRateUs", &GameOverScreen::hookLoadRateUs);
}

}  // namespace dc
