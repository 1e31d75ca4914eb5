#pragma once
// The side jobs, behind the mode menu's third button: a small panel with the
// proving ground, the crane site, the towing jobs and the checkpoint run.
// The jobs read the saved "level" for their set-up (which vehicle is towed,
// the run's time and banner), so the menu writes it before it loads a job.
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"

namespace dc {

class JobsMenu : public Component {
 public:
  // The saved "level" of the checkpoint run: past the ten career levels, so
  // its banner reads "Go to Highlighted point" and its clock is the scene's.
  static constexpr int kCheckpointRunLevel = 11;

  Ref<AudioSource> buttonClick;
  Ref<GameObject> jobsPanel;  // shown over the mode menu's buttons

  void hookOpenJobs();
  void hookCloseJobs();
  void hookCraneSite();
  // The towing job of a saved level: 1, 2, 3, 5, 7, 8, 9, 10 tow a road
  // vehicle, 4 and 6 the aeroplane.
  void hookTowing(int level);
  void hookCheckpointRun();

 private:
  void loadJob(std::string_view scene, std::optional<int> level);
};

}  // namespace dc
