/*
 * Carries a level through its truck and helicopter stages to its completion. Steps such as deliver
 * and loadInTurn test the slider or a game-state flag and return at once until their condition
 * holds; `objective` is the shared state that picks the stage, so moving it on is what ends one.
 * Delayed work runs as coroutines, whose waits count game time and so stand still while a
 * congratulation holds play. Completion goes through the virtual LevelCompleted to completeLevel,
 * which saves the progress before the panel opens.
 */
#include "career/levels/level_script.h"

#include <algorithm>
#include <utility>

#include "career/career_mode_manager.h"
#include "controls/change_controls.h"
#include "machinery/dusty_plane_collision.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void LevelScript::GameOver() { gameOver(manager.get(), {&truck1Objects, &truck2Objects, &heliObjects}); }

void LevelScript::ChangeTruck1Texture() { paintTruck1(truck1Objects, truck1Textures); }
void LevelScript::ChangeTruck2Texture() { paintTruck2(truck2Objects, truck2FTextures, truck2BTextures); }

void LevelScript::PressOk() { closePraise(okResumes_); }

Coroutine LevelScript::LevelCompleted() {
  // The plan must hold at least one visit, since its last one is read here. When that visit is the
  // helicopter's, `truck` stays null and completeLevel puts nothing away.
  const levels::Visit& last = *(plan_->end() - 1);
  const Objects* truck = last.vehicle == kTruck1 ? &truck1Objects : last.vehicle == kTruck2 ? &truck2Objects : nullptr;
  return completeLevel(truck);
}

void LevelScript::Objective3Completed() {
  putAway(heliObjects);
  startCoroutine(LevelCompleted());
}

void LevelScript::deliver() {
  logRunning(3);
  containerPickedDialogue(manager.get());
  if (!consumeContainerDrop()) return;
  // Set before the call below, so that an override of Objective3Completed already sees stage 3.
  objective = 3;
  Objective3Completed();
  logCompleted(3);
}

void LevelScript::fadein() { levels::fadein(); }
void LevelScript::fadeout() { levels::fadeout(); }

void LevelScript::readyTruck1() {
  ChangeTruck1Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck1Controls();
  placeVehicle(truck1Objects, truck1Pos);
}

void LevelScript::readyTruck2() {
  ChangeTruck2Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck2Controls();
  placeVehicle(truck2Objects, truck2Pos);
}

void LevelScript::readyBothTrucks() {
  ChangeTruck1Texture();
  ChangeTruck2Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeAllControls();
  placeVehicle(truck1Objects, truck1Pos);
  placeVehicle(truck2Objects, truck2Pos);
}

// A bin vehicle other than truck 1 counts as truck 2, the same choice binTruck() makes.
void LevelScript::readyBinTruck() {
  if (binVehicle() == kTruck1)
    readyTruck1();
  else
    readyTruck2();
}

void LevelScript::askToSweep() {
  if (sweeps()) dialogue(&CareerModeManager::ShowCleanDirtyRoadsDialogue);
}

void LevelScript::begin(int vehicle, int selectedLevel, int divider) {
  if (vehicle >= 0) GameConstants::vehicle = vehicle;
  GameConstants::selectedLevel = selectedLevel;
  if (divider >= 0) GameConstants::divider = static_cast<float>(divider);
  setActive(mainCam, false);
}

void LevelScript::bringOut(int vehicle, const Objects& objects) {
  GameConstants::vehicle = vehicle;
  activate(objects);
}

void LevelScript::changeTo(int vehicle, const Objects& objects) {
  setActive(mainCam, false);
  bringOut(vehicle, objects);
}

void LevelScript::askForBin(const Objects& truck, std::size_t k, bool armDump) {
  placeBin(truck, spawnpoints, k);
  CareerModeManager* m = manager.get();
  if (!m) return;
  m->ShowPickBucketDialogue();
  if (armDump) m->isDumpGarbageDialogue = true;
}

void LevelScript::firstBin(const Objects& truck) {
  activate(truck);
  askForBin(truck, 0, false);
}

void LevelScript::respawnBinAt(float value, const Objects& truck, bool& respawned, std::size_t k) {
  // The slider can rest at `value` for many frames; without `respawned` the bin would be pulled
  // back to its spawn point in each of them.
  if (!sliderAt(slider, value) || respawned) return;
  placeBin(truck, spawnpoints, k);
  resetBin(truck);
  respawned = true;
  dialogue(&CareerModeManager::ShowPickBucketDialogue);
}

void LevelScript::showDumpSign(const Objects& truck) {
  setBinActive(truck, false);
  setActive(truck, kDumpSign, true);
}

// A caller must leave its stage on true: called again with the slider still full, this would clear
// `dropFlag` once more and lose a dump made in between.
bool LevelScript::loadedForDump(const Objects& truck, bool& dropFlag) {
  if (!sliderAt(slider, 1.0f)) return false;
  setBinActive(truck, false);
  dropFlag = false;
  dialogue(&CareerModeManager::ShowDumpGarbageDialogue);
  return true;
}

void LevelScript::firstOfTwoBins(const Objects& truck) {
  logRunning(1);
  if (!sliderAt(slider, 0.5f)) return;
  binDone(truck, 2);
  askForBin(truck, 1, true);
  objective = 1;
}

// With 4 bins and `objective` 1, `next` is 2 and the slider must show 2/4 = 0.5; the bin then
// moves to spawn point 2 and `objective` becomes 2. At `objective` 3, `next` equals `bins`, so a
// full slider also needs `lastReady`.
void LevelScript::loadInTurn(const Objects& truck, int bins, bool lastReady) {
  const int next = objective + 1;
  if (!sliderAt(slider, static_cast<float>(next) / static_cast<float>(bins))) return;
  if (next < bins) {
    binDone(truck, bins);
    placeBin(truck, spawnpoints, static_cast<std::size_t>(next));
    objective = next;
    logCompleted(next);
  } else if (lastReady) {
    // Must come before binDone, which starts LevelCompleted only when `objective` already equals
    // `bins`.
    objective = bins;
    logCompleted(bins);
    binDone(truck, bins);
  }
}

void LevelScript::binDone(const Objects& truck, int bins) {
  resetBin(truck);
  if (objective == bins) startCoroutine(LevelCompleted());
}

void LevelScript::sweepPraise(const Objects& truck, bool endReady, const char* endText, const char* halfText) {
  if (once) return;
  const int swept = DustyPlaneCollision::counter;
  // Both branches spend the same `once`, so the half-way praise uses up the one for the end. A
  // counter of 3 or 4 brings neither, and the second branch needs exactly 5. Only the half-way
  // praise holds play.
  if (endReady && swept <= kPatchesLeftAtEnd) {
    once = true;
    praise(endText, false, true);
  } else if (swept == kPatchesToShowBucket && sliderValue(slider) < 0.5f) {
    once = true;
    logYes();
    setBinActive(truck, true);
    praise(halfText, true);
  }
}

void LevelScript::askForContainer() {
  CareerModeManager* m = manager.get();
  if (!m) return;
  m->ShowPickContainerDialogue();
  m->isDumpContainerDialogue = true;
}

void LevelScript::dialogue(void (CareerModeManager::*show)()) {
  if (CareerModeManager* m = manager.get()) (m->*show)();
}

void LevelScript::praise(const char* text, bool freeze, bool yes) {
  if (yes) logYes();
  showCongrats(congratsDialog, congratsText, manager.get(), text, freeze);
}

void LevelScript::closePraise(bool resume) {
  closeCongrats(congratsDialog);
  if (resume) setPlaying(true);
}

void LevelScript::cameraIn() {
  setActive(mainCam, true);
  levels::fadein();
}

void LevelScript::truckStageDone(Coroutine change, int stage, const char* text) {
  // The usual change, changeVehicle, waits in game time, so when `text` holds play below, the next
  // vehicle comes out only after play resumes.
  startCoroutine(std::move(change));
  objective = stage;
  logCompleted(stage);
  if (text) praise(text, true, true);
  cameraIn();
}

void LevelScript::heliIn(bool hideLoad) {
  changeTo(kHeli, heliObjects);
  // Has to follow changeTo, which activates every element of the array, the load marker included.
  if (hideLoad) setActive(heliObjects, kBin, false);
  askForContainer();
  levels::fadeout();
}

// `done` is read only after the wait, so the array it points to must outlive the coroutine;
// LevelCompleted passes the level's own members.
Coroutine LevelScript::completeLevel(const Objects* done) {
  co_await wait(kLevelCompletedWait);
  if (done) putAway(*done);
  markCompleted();
  setActive(mainCam, true);
  showCompletePanel();
}

void LevelScript::markCompleted() {
  GameConstants::isLevelCompleted = true;
  saveProgress(number_);
}

void LevelScript::showCompletePanel() {
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

Checks levels::binLevelChecks(const LevelScript& l, std::size_t spawnPoints) {
  Checks checks;
  checks.set(l.manager, "manager")
      .set(l.slider, "slider")
      .set(l.congratsDialog, "congratsDialog")
      .set(l.congratsText, "congratsText")
      .children(l.spawnpoints, spawnPoints, "spawnpoints");
  return checks;
}

std::string levels::checkBinLevel(const LevelScript& l, const Needs& needs) {
  std::size_t spawnPoints = 0;
  // The highest spawn point used decides, not the sum: visits with first 0, count 2 and first 2,
  // count 2 use points 0 to 3 and need max(2, 4) = 4 children.
  for (const Visit& v : l.plan())
    if (v.job == Job::Bins) spawnPoints = std::max(spawnPoints, static_cast<std::size_t>(v.first + v.count));
  Checks checks = binLevelChecks(l, spawnPoints);
  if (needs.truck1) checks.truck(l.truck1Objects, needs.truck1, "truck1Objects");
  if (needs.truck2) checks.truck(l.truck2Objects, needs.truck2, "truck2Objects");
  if (needs.heli) checks.elements(l.heliObjects, needs.heli, "heliObjects");
  if (needs.patches) checks.elements(l.patches, needs.patches, "patches");
  return checks.result();
}

}  // namespace dc
