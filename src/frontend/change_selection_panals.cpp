/*
 * Switches the level-selection scene between its three panels. start sets the game speed to 1,
 * schedules the banner call and opens the first panel according to the game mode; after that the
 * registered hook methods move between panels through show. The mode is read from GameConstants,
 * which this class does not write.
 */
#include "frontend/change_selection_panals.h"

#include "frontend/live_ads.h"
#include "frontend/scene_refs.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::ads;
using frontend::playClick;
using frontend::setActive;

namespace {
constexpr double kBannerDelay = 6.0;
}  // namespace

void ChangeSelectionPanals::start() {
  Time::setTimeScale(1);
  Log::write("Logging Screen: Level_Selection");
  invoke("showSmartttBanner", kBannerDelay);
  if (GameConstants::gameMode == ids::mode::Free) hookVehicleSelection();
  if (GameConstants::gameMode == ids::mode::Career) hookLevelSelection();
}

// Compares p with each panel's own value, so Panel::Control turns level and vehicle off, control
// on and the previews off. The first empty reference ends the switch: without levelPanal nothing
// changes at all, and without controlPanal the previews keep their state.
void ChangeSelectionPanals::show(Panel p) {
  if (!setActive(levelPanal, p == Panel::Level)) return;
  if (!setActive(vehiclePanal, p == Panel::Vehicle)) return;
  if (!setActive(controlPanal, p == Panel::Control)) return;
  setActive(vehicles, p == Panel::Vehicle);
}

void ChangeSelectionPanals::hookLevelSelection() {
  playClick(buttonClick);
  // Any other mode gets the click alone.
  if (GameConstants::gameMode == ids::mode::Career)
    show(Panel::Level);
  else if (GameConstants::gameMode == ids::mode::Free)
    SceneManager::loadScene(ids::build::GameMode);
}

void ChangeSelectionPanals::hookVehicleSelection() {
  playClick(buttonClick);
  show(Panel::Vehicle);
}

void ChangeSelectionPanals::hookControlSelection() {
  playClick(buttonClick);
  show(Panel::Control);
}

void ChangeSelectionPanals::showSmartttBanner() {
  // The manager is looked up when the delayed call fires, and a banner already showing is left
  // alone.
  if (AdsManager* a = ads(); a && !a->isBannerShowing) a->ShowSmartBanner();
}

DC_REGISTER(ChangeSelectionPanals, c) {
  c.field("levelPanal", &ChangeSelectionPanals::levelPanal)
      .field("vehiclePanal", &ChangeSelectionPanals::vehiclePanal)
      .field("controlPanal", &ChangeSelectionPanals::controlPanal)
      .field("vehicles", &ChangeSelectionPanals::vehicles)
      .field("buttonClick", &ChangeSelectionPanals::buttonClick)
      .method("hookLevelSelection", &ChangeSelectionPanals::hookLevelSelection)
      .method("hookVehicleSelection", &ChangeSelectionPanals::hookVehicleSelection)
      .method("hookControlSelection", &ChangeSelectionPanals::hookControlSelection)
      .method("showSmartttBanner", &ChangeSelectionPanals::showSmartttBanner);
}

}  // namespace dc
