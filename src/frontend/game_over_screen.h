#pragma once
// The game-over screen: the result of the run that ended (the saved
// "levelState", and for a lost run its recorded cause), the rate-us panel
// every few screens until the player has rated, play again, main menu and
// more games, and the exit dialog on the back key.
#include "frontend/exit_dialouge.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"
#include "state/game_manager.h"

namespace dc {

class Text;

class GameOverScreen : public Component {
 public:
  Ref<GameObject> result;          // holds both result panels and the buttons under them
  Ref<GameObject> completedPanel;  // shown when the run completed its job
  Ref<GameObject> failedPanel;     // shown for any other result, or none
  Ref<Text> failedMessage;         // the failed panel's line: the recorded cause replaces it
  Ref<GameObject> rateUsPanel;     // goes on to `result` through its own buttons
  Ref<GameManager> gameManager;    // the scene's own: it counts this load of the screen
  Ref<ExitDialouge> exitDialog;
  Ref<AudioSource> buttonClick;
  int rateUsEvery = 3;  // the rate-us panel comes on every n-th screen, by the manager's counter

  void start() override;
  // The panels are chosen in the first frame's update, once every start of
  // the scene (the manager's count among them) has run; then the back key.
  void update() override;

  void hookLoadMainMenu();
  // The rate-us panel's "I like it": opens this game's store page and keeps
  // the manager's rated flag.
  void hookLoadRateUs();

  bool rateUsOffered() const noexcept { return rateUsOffered_; }

 private:
  void showPanels();
  bool rated() const;
  void answerBackKey();

  bool panelsShown_ = false;
  bool rateUsOffered_ = false;
};

}  // namespace dc
