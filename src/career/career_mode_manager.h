#pragma once
// The career scene's manager: at scene start it activates the chosen level's
// object; it offers the level scripts their instruction dialogues and the
// level-failed flow (its panel names the recorded cause) and the
// level-complete flow, and handles the in-game buttons
// (pause, resume, restart, next level, main menu, rate us). The active level
// script decides when a level is won or lost.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"

namespace dc {

class GameModeScript;
class Text;

class CareerModeManager : public Component {
 public:
  static constexpr double kDialogueWait = 5;    // default of `wait`
  static constexpr double kCleanRoadsWait = 7;  // the clean-roads dialogue's own wait
  static constexpr double kPauseAdWait = 3.5;   // pause button: ad first, panel after
  static constexpr double kBannersDelay = 7;    // the (empty) ShowBanners call
  static constexpr float kFadeInFrom = 2, kFadeInTime = 2;
  static constexpr float kFadeOutTo = 0, kFadeOutTime = 1;

  Ref<GameModeScript> refGameModeScript;
  bool restrictRestartAd = false;
  Ref<AudioSource> levelComplete;
  Ref<AudioSource> levelFailed;
  bool isPickBucketDialogue = false;
  bool isDumpGarbageDialogue = false;
  bool isPickContainerDialogue = false;
  bool isDumpContainerDialogue = false;
  bool isCleanDirtyRoadsDialogue = false;
  Ref<GameObject> pickBucketDialogue;
  Ref<GameObject> dumpGarbageDialogue;
  Ref<GameObject> pickContainerDialogue;
  Ref<GameObject> dumpContainerDialogue;
  Ref<GameObject> cleanDirtyRoadsDialogue;
  std::vector<Ref<GameObject>> Levels;
  std::vector<Ref<GameObject>> truck1Objects;
  std::vector<Ref<GameObject>> truck2Objects;
  std::vector<Ref<GameObject>> heliObjects;
  Ref<GameObject> pausePanel;
  Ref<GameObject> levelCompletePanel;
  Ref<GameObject> levelFailedPanel;
  Ref<Text> failReasonText;  // the failed panel's line naming why the level was lost
  Ref<AudioSource> buttonClick;
  // The career task flag (dumping or sweeping done); the same flag as
  // CareerTask::done, registered under this class as `TaskDone`.
  static bool& TaskDone();
  float wait = static_cast<float>(kDialogueWait);

  void start() override;

  // Services for the level scripts.
  void ShowPickBucketDialogue();
  void ShowDumpGarbageDialogue();
  void ShowPickContainerDialogue();
  void ShowDumpContainereDialogue();
  void ShowCleanDirtyRoadsDialogue();
  void LevelFailed();
  void LevelCompleted();
  void ShowAd() {}

  // Buttons.
  void PauseButtonFunction();
  void Pause();
  void Resume();
  void Restart();
  void Restart1();
  void LoadNextLevel();
  void LoadMainMenu();
  void hookLoadRateUs();

  void hideBanners();
  void fadein();
  void fadeout();
  void ShowBanners() {}

 private:
  Coroutine HidePickBucketDialogue();
  Coroutine HideDumpGarbageDialogue();
  Coroutine HidePickContainerDialogue();
  Coroutine HideDumpContainereDialogue();
  Coroutine HideCleanDirtyRoadsDialogue();
  Coroutine GameOver();
  Coroutine ShowLevelCompletePanel();
  Coroutine ShowwAd();

  bool pauseHidControls_ = false;  // the vehicle's controls were showing when the pause hid them
};

}  // namespace dc
