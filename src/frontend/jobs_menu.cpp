/*
 * Opens and closes the jobs panel and starts the side jobs. The job hooks go through loadJob,
 * which plays the click, stores a level if it was given one and then loads the scene, so the job
 * finds its level already saved.
 */
#include "frontend/jobs_menu.h"

#include "frontend/scene_refs.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::playClick;
using frontend::setActive;

void JobsMenu::hookOpenJobs() {
  playClick(buttonClick);
  setActive(jobsPanel, true);
}

void JobsMenu::hookCloseJobs() {
  playClick(buttonClick);
  setActive(jobsPanel, false);
}

// Passes no level, so the saved one stays as it was.
void JobsMenu::hookCraneSite() { loadJob(ids::scene::CraneSite, std::nullopt); }

void JobsMenu::hookTowing(int level) {
  // Level 0 or 11, for example, is logged and dropped before loadJob, so there is no click, no
  // save and no scene change.
  if (level < 1 || level > 10) {
    Log::write("JobsMenu: no towing job " + std::to_string(level));
    return;
  }
  loadJob(ids::scene::Towing, level);
}

void JobsMenu::hookCheckpointRun() { loadJob(ids::scene::CheckpointRun, kCheckpointRunLevel); }

void JobsMenu::loadJob(std::string_view scene, std::optional<int> level) {
  playClick(buttonClick);
  if (level) {
    Prefs::setInt(keys::level, *level);
    Prefs::save();
  }
  SceneManager::loadScene(scene);
}

DC_REGISTER(JobsMenu, c) {
  c.field("buttonClick", &JobsMenu::buttonClick)
      .field("jobsPanel", &JobsMenu::jobsPanel)
      .method("hookOpenJobs", &JobsMenu::hookOpenJobs)
      .method("hookCloseJobs", &JobsMenu::hookCloseJobs)
      .method("hookCraneSite", &JobsMenu::hookCraneSite)
      .method("hookTowing", &JobsMenu::hookTowing)
      .method("hookCheckpointRun", &JobsMenu::hookCheckpointRun);
}

}  // namespace dc
