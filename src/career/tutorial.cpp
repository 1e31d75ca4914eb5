/*
 * Switches between the help panel and the HUD by activating and deactivating scene objects. On the
 * first run start() hides the HUD, shows the panel and leaves a coroutine to reverse this; a saved
 * flag makes later runs go straight to play. The two button handlers do the same switching on
 * demand and also change the time scale. The switches are chained with &&, so their order decides
 * what is still done when a reference is empty.
 */
#include "career/tutorial.h"

#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc {

namespace {

// Each switch stops the step at the first reference the scene left empty.
bool set(const Ref<GameObject>& go, bool on) {
  GameObject* g = go.get();
  if (!g) return false;
  g->setActive(on);
  return true;
}
bool set(GameObject* go, bool on) {
  if (!go) return false;
  go->setActive(on);
  return true;
}

}  // namespace

void Tutorial::start() {
  GameObject* own0 = gameObject().child(0);
  if (Prefs::getInt(keys::Tutorial_Start) != 0) {
    set(own0, true) && set(Tutorial_Obj, false) && set(MapCam, true);
    return;
  }
  // The coroutine and the saved flag come after these switches, so an empty reference here leaves
  // the first run unrecorded.
  if (!(set(MainCanvas, false) && set(ObjectiveCanvas, false) && set(HudCam, false) && set(MapCam, false) &&
        set(Tutorial_Obj, true)))
    return;
  startCoroutine(delay());
  // Saved at once, not after the wait, so quitting while the panel is up still counts as the first
  // run.
  Prefs::setInt(keys::Tutorial_Start, 1);
  Prefs::save();
  set(own0, false);
}

Coroutine Tutorial::delay() {
  co_await wait(kFirstRunSeconds);
  set(gameObject().child(0), true) && set(MainCanvas, true) && set(ObjectiveCanvas, true) && set(HudCam, true) &&
      set(Tutorial_Obj, false) && set(MapCam, true);
}

void Tutorial::HelpBtn() {
  const GameObject* panel = Tutorial_Obj.get();
  if (!panel) return;
  if (panel->activeInHierarchy()) {
    set(Tutorial_Obj, false);
    return;
  }
  if (!(set(MainCanvas, false) && set(HudCam, false) && set(MapCam, false))) return;
  // Reached only once the HUD objects are switched off; an empty reference above leaves the time
  // scale unchanged.
  Time::setTimeScale(0);
  set(Tutorial_Obj, true);
}

void Tutorial::HelpBtnCross() {
  if (!(set(MainCanvas, true) && set(HudCam, true) && set(Tutorial_Obj, false) && set(MapCam, true))) return;
  Time::setTimeScale(1);
  set(Tutorial_Obj, false);
}

DC_REGISTER(Tutorial, c) {
  c.field("MainCanvas", &Tutorial::MainCanvas)
      .field("ObjectiveCanvas", &Tutorial::ObjectiveCanvas)
      .field("HudCam", &Tutorial::HudCam)
      .field("MapCam", &Tutorial::MapCam)
      .field("Tutorial_Obj", &Tutorial::Tutorial_Obj)
      .method("HelpBtn", &Tutorial::HelpBtn)
      .method("HelpBtnCross", &Tutorial::HelpBtnCross)
      .method("delay", &Tutorial::delay);
}

}  // namespace dc
