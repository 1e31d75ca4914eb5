/*
 * Drives the level selection scene, where the player picks a level, a vehicle and a control scheme
 * before play. ChangeSelectionPanals chooses the panel to show from GameConstants::gameMode,
 * LevelSelecScript writes the chosen level and its starting vehicle into GameConstants, and
 * ControlSelectionScript reads that vehicle to show the matching controls. The scripts hold no
 * references to each other; GameConstants is what connects them, with Prefs supplying the
 * completed level count.
 */
#include "frontend/selection.h"

#include <algorithm>
#include <string>

#include "frontend/frontend_util.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"
#include "platform/ui/ui.h"
#include "state/game_state.h"
#include "state/saved_keys.h"

namespace dc {

using frontend::ads;
using frontend::playClick;
using frontend::setActive;

namespace {
// Seconds between opening the scene and asking for the banner.
constexpr double kBannerDelay = 6.0;
constexpr double kLoadDelay = 0.1;

// The element at i, or null when the list is too short or the slot is empty.
GameObject* at(const std::vector<Ref<GameObject>>& list, int i) {
  // The sign test comes first: a negative index cast to size_t would become a huge number, and the
  // cast is only meant for values known to be 0 or more.
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}
}  // namespace

// ---- ChangeSelectionPanals ----------------------------------------------------------

void ChangeSelectionPanals::start() {
  Time::setTimeScale(1);
  Log::write("Logging Screen: Level_Selection");
  invoke("showSmartttBanner", kBannerDelay);
  // The mode strings exclude each other, so at most one hook runs. Any other value leaves the
  // panels as the scene set them. The hooks are the buttons' own handlers, so the click sound
  // plays on opening too.
  if (GameConstants::gameMode == "Free") hookVehicleSelection();
  if (GameConstants::gameMode == "Career") hookLevelSelection();
}

// Shows one panel and hides the other two. For Panel::Vehicle the four calls pass false, true,
// false, true. The first empty panel reference ends the method, so the objects after it keep their
// state.
void ChangeSelectionPanals::show(Panel p) {
  if (!setActive(levelPanal, p == Panel::Level)) return;
  if (!setActive(vehiclePanal, p == Panel::Vehicle)) return;
  if (!setActive(controlPanal, p == Panel::Control)) return;
  // The vehicles object follows the vehicle panel and is hidden behind the other two.
  setActive(vehicles, p == Panel::Vehicle);
}

void ChangeSelectionPanals::hookLevelSelection() {
  playClick(buttonClick);
  // Free mode has no level panel to return to, so the same button goes back to the mode menu
  // there.
  if (GameConstants::gameMode == "Career")
    show(Panel::Level);
  else if (GameConstants::gameMode == "Free")
    SceneManager::loadScene(2);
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
  // The flag is read when the delayed call arrives, not when it was scheduled, since a banner may
  // have come up in the meantime.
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

// ---- LevelSelecScript ----------------------------------------------------------------

void LevelSelecScript::start() {
  if (!Prefs::hasKey(keys::CompletedLevels)) Prefs::setInt(keys::CompletedLevels, 0);
  // Both indices are set to 0 before refreshHighlight, which reads the two of them; button 0 is
  // therefore the one lit on opening.
  GameConstants::loadedLevel = 0;
  lastSelectedLevel = 0;
  refreshHighlight();
  GameConstants::vehicle = 0;
  lockLevelsAbove(Prefs::getInt(keys::CompletedLevels, 0));
}

void LevelSelecScript::refreshHighlight() {
  GameObject* old = at(bucketImages, lastSelectedLevel);
  if (!old) return;
  // Off comes before on. When the same button is chosen twice, or on start with both indices 0,
  // old and new are one object and it must end up lit.
  old->setActive(false);
  if (GameObject* now = at(bucketImages, GameConstants::loadedLevel)) now->setActive(true);
}

// Button i stands for level i + 1. With 3 levels completed the loop starts at index 4, so indices
// 0 to 3 (levels 1 to 4) are left alone and 4 to 11 are locked. From 11 completed upward the loop
// does not run.
void LevelSelecScript::lockLevelsAbove(int completed) {
  // After completing level c the player may choose levels 1 to c + 1; the
  // buttons up to there keep the interactable flag the scene gave them. A
  // damaged store value below 0 counts as 0, so level 1 always stays open.
  for (int i = std::max(completed, 0) + 1; i < kLevelButtons; ++i) {
    GameObject* lock = at(lockImages, i);
    // A gap in the list skips that one button; the later ones are still locked.
    if (!lock) continue;
    if (Button* b = lock->getComponent<Button>()) b->interactable = false;
  }
}

void LevelSelecScript::update() {
  if (!Input::getKeyDown("Escape")) return;
  playClick(buttonClick);
  SceneManager::loadScene(2);
}

void LevelSelecScript::hookLevelSelected(int levelIndex) {
  playClick(buttonClick);
  // Taken before loadedLevel is overwritten, or the old highlight could not be found. Going from 2
  // to 5 leaves 2 here and 5 in loadedLevel, so highlight 2 goes off and 5 goes on.
  lastSelectedLevel = GameConstants::loadedLevel;
  GameConstants::loadedLevel = levelIndex;
  refreshHighlight();
  // Guards the table lookup; an index outside it keeps the previous vehicle. Index 8, for example,
  // gives 2, the helicopter, and index 4 gives 0, the first truck.
  if (levelIndex >= 0 && levelIndex < kLevelButtons)
    GameConstants::vehicle = kStartVehicle[static_cast<std::size_t>(levelIndex)];
}

void LevelSelecScript::hookGoBackToGameMode() {
  playClick(buttonClick);
  SceneManager::loadScene(2);
}

void LevelSelecScript::hookGoToVehicleSelection() {
  playClick(buttonClick);
  // The coroutine is started here because this handler returns nothing. Its last argument, 4, is
  // the build index of the free-mode scene.
  startCoroutine(frontend::loadSoon(loadingImage, true, kLoadDelay, 4));
}

DC_REGISTER(LevelSelecScript, c) {
  c.field("bucketImages", &LevelSelecScript::bucketImages)
      .field("lockImages", &LevelSelecScript::lockImages)
      .field("loadingImage", &LevelSelecScript::loadingImage)
      .field("buttonClick", &LevelSelecScript::buttonClick)
      .field("selectedImage", &LevelSelecScript::selectedImage)
      .method("hookLevelSelected", &LevelSelecScript::hookLevelSelected)
      .method("hookGoBackToGameMode", &LevelSelecScript::hookGoBackToGameMode)
      .method("hookGoToVehicleSelection", &LevelSelecScript::hookGoToVehicleSelection);
}

// ---- ControlSelectionScript ------------------------------------------------------------

void ControlSelectionScript::showControlsForVehicle() {
  const int v = GameConstants::vehicle;
  // An unknown vehicle number leaves both control sets as they are.
  if (v != 0 && v != 1 && v != 2) return;
  // Vehicles 0 and 1 share the first set, and 2 uses the second. For 2 the calls below turn set 0
  // off and set 1 on.
  const bool trucks = v != 2;
  GameObject* truckSet = at(controls, 0);
  // The first set is required: without it the second is not touched either.
  if (!truckSet) return;
  truckSet->setActive(trucks);
  if (GameObject* heliSet = at(controls, 1)) heliSet->setActive(!trucks);
}

void ControlSelectionScript::start() { showControlsForVehicle(); }
// Repeated each frame because the vehicle can change after start, for instance when another level
// is chosen.
void ControlSelectionScript::update() { showControlsForVehicle(); }

// Besides storing the scheme it logs the choices made so far; the other two schemes just store
// their string. The last one pressed wins.
void ControlSelectionScript::hookSteering() {
  playClick(buttonClick);
  Log::write("loadedLevel: " + std::to_string(GameConstants::loadedLevel));
  Log::write("vehicle: " + std::to_string(GameConstants::vehicle));
  Log::write("gameMode: " + GameConstants::gameMode);
  Log::write("CompletedLevels: " + std::to_string(Prefs::getInt(keys::CompletedLevels, 0)));
  GameConstants::controls = "Steering";
}

void ControlSelectionScript::hookTilt() {
  playClick(buttonClick);
  GameConstants::controls = "Tilt";
}

void ControlSelectionScript::hookArrow() {
  playClick(buttonClick);
  GameConstants::controls = "Arrow";
}

void ControlSelectionScript::hookGamePlay() {
  playClick(buttonClick);
  // Showing the loading image is the whole effect of this handler. The lines after it write to the
  // log, and no scene is loaded from here directly.
  if (!setActive(loadingImage, true)) return;
  Log::write("HIDE PREVIOUS BANNER");
  Log::write("SHOW MEDIUM RECTANGLE BANNER");
}

// Returns the coroutine without starting it, so the caller has to run it. The empty reference and
// false stand where hookGoToVehicleSelection passes its loading image and true.
Coroutine ControlSelectionScript::hookFreeMode() { return frontend::loadSoon({}, false, kLoadDelay, 4); }

// The same as hookFreeMode but for build index 5, the career scene.
Coroutine ControlSelectionScript::hookCareerMode() { return frontend::loadSoon({}, false, kLoadDelay, 5); }

DC_REGISTER(ControlSelectionScript, c) {
  c.field("controls", &ControlSelectionScript::controls)
      .field("loadingImage", &ControlSelectionScript::loadingImage)
      .field("buttonClick", &ControlSelectionScript::buttonClick)
      .method("hookSteering", &ControlSelectionScript::hookSteering)
      .method("hookTilt", &ControlSelectionScript::hookTilt)
      .method("hookArrow", &ControlSelectionScript::hookArrow)
      .method("hookGamePlay", &ControlSelectionScript::hookGamePlay)
      .method("hookFreeMode", &ControlSelectionScript::hookFreeMode)
      .method("hookCareerMode", &ControlSelectionScript::hookCareerMode);
}

}  // namespace dc
