#pragma once
// The checkpoint run's own manager: the drum truck is driven with the arrow
// buttons here whatever control set the player chose, so at start it puts
// `controls` to "Arrow" (the player's choice comes back when the scene
// ends), shows the truck's arrow HUD and hides the overview camera. The
// back button and the back key return to the mode menu.
//
// It follows the chain as the player meets it: each gate passed plays
// `passClip` and counts on the HUD ("Checkpoint 2/3"), the next gate's light
// is the only one on, and passing the last one while the timer still runs
// stops the timer and ends the level as completed.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

namespace dc {

class ChangeControls;
class CheckpointController;
class LevelTime;

class CheckpointRunManager : public Component {
 public:
  Ref<ChangeControls> changeControls;       // the drum truck's HUD widgets
  Ref<GameObject> mainCamera;               // the overview, hidden once the truck is out
  Ref<CheckpointController> chain;          // the checkpoints of the run
  Ref<LevelTime> timer;                     // stopped when the last checkpoint is passed in time
  Ref<Text> countLabel;                     // "Checkpoint n/N": how many are passed
  std::vector<Ref<GameObject>> gateLights;  // one a checkpoint, in the chain's order
  Ref<AudioSource> passSound;               // plays passClip over itself at each pass
  AudioClipRef passClip;

  void start() override;
  void update() override;
  void onDestroy() override;

  void hookBack();

 private:
  // Checkpoints passed, as the chain counts them.
  int passedNow() const;
  void showProgress();
  void finish();

  std::string playerControls_;  // the choice to give back
  bool took_ = false;
  int passed_ = 0;
  bool finished_ = false;
};

}  // namespace dc
