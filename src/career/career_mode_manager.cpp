/*
 * Runs the frame around a career level: opens it, shows timed instruction panels, ends it as won
 * or lost, and handles pausing and leaving. start() puts the shared job flags and loadedLevel in
 * order before it activates a level's object. Dialogues, end panels and the pause button each
 * finish in a coroutine, so their calls return before the last step is done. Pause() and Resume()
 * work as a pair through the time scale, the vehicle's parts and pauseHidControls_. The
 * registration at the end ties fields and methods to their names and has checkScene test the
 * scene's references.
 */
#include "career/career_mode_manager.h"

#include <string>

#include "frontend/external_links.h"
#include "frontend/game_mode_script.h"
#include "frontend/live_ads.h"
#include "frontend/scene_refs.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/media/tween.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/ui/ui.h"
#include "state/career_task.h"
#include "state/game_configurations.h"
#include "state/game_constants.h"

namespace dc {

using frontend::ads;
using frontend::at;
using frontend::playClick;
using frontend::setActive;

namespace {

// Codes compared with GameConstants::vehicle in partsOf(). With any other value, pausing still
// stops time and shows the panel but leaves the vehicle alone.
constexpr int kVehicleTruck1 = 0;
constexpr int kVehicleTruck2 = 1;
constexpr int kVehicleHeli = 2;
constexpr std::size_t kHeliBodyChild = 3;  // the helicopter's child holding its rigid body

// Levels count from 0: with a TotalLevels of 10, 9 passes and 10 does not. The lower bound matters
// as much, because a negative level cast to size_t would become a huge index.
bool levelInRange(int level) { return level >= 0 && level < GameConfigurations::TotalLevels; }

// The level the scene opens: the chosen one, or the first when the choice is
// not a career level.
int levelToOpen() { return levelInRange(GameConstants::loadedLevel) ? GameConstants::loadedLevel : 0; }

// An empty reference is skipped, so a scene may leave a sound out.
void play(const Ref<AudioSource>& sound) {
  if (AudioSource* s = sound.get()) s->play();
}

void hideSmartBanner() {
  if (AdsManager* a = ads()) a->HideSmartBanner();
}

void requestFullScreenAd() {
  if (AdsManager* a = ads()) a->ShowInterstatialCoroutine();
}

// Job flags outlive scenes: a dump or a crash left from free mode or from an
// earlier attempt would otherwise finish or fail a stage of this one.
void clearJobFlags() {
  CareerTask::done = false;
  GameConstants::isDrumDroped = false;
  GameConstants::isBucketDroped = false;
  GameConstants::isContainerPicked = false;
  GameConstants::isContainerDroped = false;
  GameConstants::crashed = false;
  GameConstants::failReason = FailReason::none;
}

}  // namespace

// Hands out the shared flag itself, not a copy: a write through it is seen by whoever reads
// CareerTask::done.
bool& CareerModeManager::TaskDone() { return CareerTask::done; }

void CareerModeManager::start() {
  // Comes before the level's object is activated, so that nothing in the level can act on flags
  // from an earlier run.
  clearJobFlags();
  // Restart() and LoadMainMenu() leave the time scale as it is, which after a pause is 0; the
  // level would open frozen without this.
  Time::setTimeScale(1);
  GameConstants::MainMenuAdd = true;
  Log::write("HIDE BANNER CAREER MODE");
  hideSmartBanner();
  // Corrects the stored choice itself, so later readers of loadedLevel see the level that is
  // really open. The log says level 1 for index 0.
  if (!levelInRange(GameConstants::loadedLevel)) {
    Log::write("CareerModeManager: loadedLevel " + std::to_string(GameConstants::loadedLevel) +
               " is not a career level, opening level 1");
    GameConstants::loadedLevel = 0;
  }
  const auto level = static_cast<std::size_t>(GameConstants::loadedLevel);
  // The index is within TotalLevels by now, but the scene's list can be shorter; in that case no
  // level is activated.
  if (level < Levels.size()) setActive(Levels[level], true);
}

// ---- instruction dialogues

namespace {

// Passes on setActive's answer, so that a caller starts the hide timer only for a panel that was
// really switched.
bool showDialogue(const Ref<GameObject>& panel, const char* line) {
  if (!setActive(panel, true)) return false;
  Log::write(line);
  return true;
}

void hideDialogue(const Ref<GameObject>& panel, const char* line) {
  if (!setActive(panel, false)) return;
  Log::write(line);
}

}  // namespace

// Returns at once and leaves the hiding to the coroutine, so the level script that called goes on
// meanwhile. The other four Show methods do the same with their own panels.
void CareerModeManager::ShowPickBucketDialogue() {
  if (showDialogue(pickBucketDialogue, "ShowPickBucketDialogue.....")) startCoroutine(HidePickBucketDialogue());
}
void CareerModeManager::ShowDumpGarbageDialogue() {
  if (showDialogue(dumpGarbageDialogue, "ShowDumpGarbageDialogue.....")) startCoroutine(HideDumpGarbageDialogue());
}
void CareerModeManager::ShowPickContainerDialogue() {
  if (showDialogue(pickContainerDialogue, "ShowPickContainerDialogue....."))
    startCoroutine(HidePickContainerDialogue());
}
void CareerModeManager::ShowDumpContainereDialogue() {
  if (showDialogue(dumpContainerDialogue, "ShowDumpContainereDialogue....."))
    startCoroutine(HideDumpContainereDialogue());
}
void CareerModeManager::ShowCleanDirtyRoadsDialogue() {
  if (showDialogue(cleanDirtyRoadsDialogue, "ShowCleanDirtyRoadsDialogue....."))
    startCoroutine(HideCleanDirtyRoadsDialogue());
}

Coroutine CareerModeManager::HidePickBucketDialogue() {
  // The `dc::` is needed: inside this class a plain `wait` names the float field, which hides the
  // function. The field is the argument, 5 seconds unless the scene sets another value.
  co_await dc::wait(wait);
  hideDialogue(pickBucketDialogue, "HidePickBucketDialogue.....");
}
Coroutine CareerModeManager::HideDumpGarbageDialogue() {
  co_await dc::wait(wait);
  hideDialogue(dumpGarbageDialogue, "HideDumpGarbageDialogue.....");
}
Coroutine CareerModeManager::HidePickContainerDialogue() {
  co_await dc::wait(wait);
  hideDialogue(pickContainerDialogue, "HidePickContainerDialogue.....");
}
Coroutine CareerModeManager::HideDumpContainereDialogue() {
  co_await dc::wait(wait);
  hideDialogue(dumpContainerDialogue, "HideDumpContainereDialogue.....");
}
Coroutine CareerModeManager::HideCleanDirtyRoadsDialogue() {
  // Uses the fixed 7 seconds, so changing the scene's `wait` does not alter this dialogue.
  co_await dc::wait(kCleanRoadsWait);
  hideDialogue(cleanDirtyRoadsDialogue, "HideCleanDirtyRoadsDialogue.....");
}

// ---- end of a level

// The panel names the cause recorded with the crash; with none recorded
// its line stays empty.
void CareerModeManager::LevelFailed() {
  // Written before GameOver() is started, so the panel already carries the right line when it
  // appears.
  if (Text* reason = failReasonText.get()) reason->setText(failReasonLine(GameConstants::failReason));
  fadein();
  requestFullScreenAd();
  // The method is given by its name as text; renaming it means changing this string, the one in
  // LevelCompleted() and the registration together.
  invoke("ShowBanners", kBannersDelay);
  startCoroutine(GameOver());
}

// Neither this nor LevelFailed() records that the level has ended. The level script has to call
// just one of them, once, or the sound and the ad request are repeated.
void CareerModeManager::LevelCompleted() {
  requestFullScreenAd();
  invoke("ShowBanners", kBannersDelay);
  fadein();
  startCoroutine(ShowLevelCompletePanel());
}

// The end panels come up on a later frame in which the game runs: a zero
// wait of game time, held while the game is paused.
Coroutine CareerModeManager::GameOver() {
  // Played ahead of the wait, so a pause holds back the panel but not the sound.
  play(levelFailed);
  // The test comes after the wait, so at least one frame passes even when the game is running. If
  // the time scale is 0 for the next three frames, the panel comes up on the fourth.
  do co_await nextFrame();
  while (Time::timeScale() == 0);
  setActive(levelFailedPanel, true);
}

Coroutine CareerModeManager::ShowLevelCompletePanel() {
  play(levelComplete);
  do co_await nextFrame();
  while (Time::timeScale() == 0);
  setActive(levelCompletePanel, true);
}

// ---- pause

void CareerModeManager::PauseButtonFunction() {
  // The level keeps running at normal speed through the ad wait; it is Pause(), called at the end
  // of ShowwAd(), that stops time.
  Time::setTimeScale(1);
  startCoroutine(ShowwAd());
}

Coroutine CareerModeManager::ShowwAd() {
  requestFullScreenAd();
  co_await dc::wait(kPauseAdWait);
  Pause();
}

namespace {

// The player vehicle's parts for `vehicle`: its body and its on-screen
// controls. Both empty for a code that is not a career vehicle.
struct VehicleParts {
  Rigidbody* body = nullptr;
  GameObject* controls = nullptr;
  // Tells an unknown vehicle code from a known vehicle whose body or controls were not found; in
  // the second case the part that was found is still used.
  bool known = false;
};

// Looks the parts up afresh on each call and hands out plain pointers that own nothing, so they
// are for use at once and not for keeping.
VehicleParts partsOf(int vehicle, const CareerModeManager& m) {
  const std::vector<Ref<GameObject>>* list = vehicle == kVehicleTruck1   ? &m.truck1Objects
                                             : vehicle == kVehicleTruck2 ? &m.truck2Objects
                                             : vehicle == kVehicleHeli   ? &m.heliObjects
                                                                         : nullptr;
  if (!list) return {};
  VehicleParts p;
  p.known = true;
  GameObject* root = at(*list, 0);
  // A truck carries its body on the root object, the helicopter on child 3. The root is tested
  // before its child is asked for, so an empty helicopter entry gives a null body.
  GameObject* bodyObject = vehicle == kVehicleHeli && root ? root->child(kHeliBodyChild) : root;
  p.body = bodyObject ? bodyObject->getComponent<Rigidbody>() : nullptr;
  p.controls = at(*list, 1);
  return p;
}

}  // namespace

void CareerModeManager::Pause() {
  setActive(pausePanel, true);
  Time::setTimeScale(0);
  playClick(buttonClick);
  const int vehicle = GameConstants::vehicle;
  const VehicleParts p = partsOf(vehicle, *this);
  // The panel is up and time has stopped by now, so an unknown vehicle still gets a working pause.
  if (!p.known) return;
  if (vehicle == kVehicleTruck2) Log::write("pauseButton1 activated...");
  setActive(pausePanel, true);
  if (p.body) p.body->setIsKinematic(true);
  // A second pause over the first must not forget what the first hid.
  pauseHidControls_ = pauseHidControls_ || (p.controls && p.controls->activeSelf());
  // Must follow the activeSelf() reading above: hidden first, the controls would count as already
  // away and Resume() would not bring them back.
  if (p.controls) p.controls->setActive(false);
}

void CareerModeManager::Resume() {
  // Done ahead of the early return below, so the game runs again for an unknown vehicle too.
  Time::setTimeScale(1);
  playClick(buttonClick);
  hideBanners();
  setActive(pausePanel, false);
  const int vehicle = GameConstants::vehicle;
  const VehicleParts p = partsOf(vehicle, *this);
  if (!p.known) return;
  if (vehicle == kVehicleTruck2) Log::write("pauseButton1 deactivated...");
  if (p.body) p.body->setIsKinematic(false);
  // Only what the pause hid comes back: drive controls a job had put away
  // (the lifter's buttons showing in their place) stay away.
  if (p.controls && pauseHidControls_) p.controls->setActive(true);
  // Cleared for the next pause. Left true, it would survive the `||` in Pause(), and the following
  // Resume() would show controls that a job had put away.
  pauseHidControls_ = false;
}

// ---- leaving the level

void CareerModeManager::Restart() {
  playClick(buttonClick);
  // Reloads the scene that is open. loadedLevel is not touched, so start() opens the same level
  // again and sets the time scale back to 1.
  SceneManager::loadScene(SceneManager::activeBuildIndex());
}

void CareerModeManager::Restart1() {
  playClick(buttonClick);
  hideBanners();
  SceneManager::loadScene(SceneManager::activeBuildIndex());
}

// Back to the level selection, where the level just unlocked can be chosen.
void CareerModeManager::LoadNextLevel() {
  hideBanners();
  // The scene change is left to the game mode script; with no script set, only the banners go
  // away.
  if (GameModeScript* g = refGameModeScript.get()) g->hookLoadCareerMode();
}

void CareerModeManager::LoadMainMenu() {
  playClick(buttonClick);
  hideBanners();
  SceneManager::loadScene(ids::build::MainMenu);
}

void CareerModeManager::hookLoadRateUs() {
  playClick(buttonClick);
  hideBanners();
  // Loads no scene and leaves the time scale alone, so a paused level is still paused afterwards.
  Application::openURL(links::kThisGameStorePage);
}

void CareerModeManager::hideBanners() {
  AdsManager* a = ads();
  if (!a) return;
  a->HideSmartBanner();
  a->HideRectBanner();
}

void CareerModeManager::fadein() {
  CameraFade::addLayer();
  CameraFade::fadeFrom(kFadeInFrom, kFadeInTime);
}

void CareerModeManager::fadeout() {
  CameraFade::addLayer();
  CameraFade::fadeTo(kFadeOutTo, kFadeOutTime);
}

// ---- what the scene must give

namespace {

// Returns the first problem found, or an empty string when the list is usable. The order counts:
// the size is checked before indexing, and the vehicle before its children are counted. Trucks
// pass a minimum of 0, which no count falls below.
std::string checkVehicle(const char* field, const std::vector<Ref<GameObject>>& list, std::size_t minChildren) {
  const std::string name = field;
  if (list.size() < 2)
    return name + " needs 2 elements (the vehicle, its controls), got " + std::to_string(list.size());
  if (!list[0]) return name + "[0] (the vehicle) is empty";
  if (!list[1]) return name + "[1] (the vehicle's controls) is empty";
  if (list[0]->childCount() < minChildren)
    return name + "[0] needs at least " + std::to_string(minChildren) + " children (child " +
           std::to_string(kHeliBodyChild) + " holds the body), got " + std::to_string(list[0]->childCount());
  return {};
}

std::string checkScene(const CareerModeManager& m) {
  // Judges the level start() will open, not the raw choice: an out-of-range loadedLevel is checked
  // as index 0.
  const int level = levelToOpen();
  if (static_cast<std::size_t>(level) >= m.Levels.size() || !m.Levels[level])
    return "Levels has no object at index " + std::to_string(level) + " (loadedLevel " +
           std::to_string(GameConstants::loadedLevel) + "; " + std::to_string(m.Levels.size()) + " given)";
  if (std::string why = checkVehicle("truck1Objects", m.truck1Objects, 0); !why.empty()) return why;
  if (std::string why = checkVehicle("truck2Objects", m.truck2Objects, 0); !why.empty()) return why;
  // Child 3 exists only from four children on, hence the + 1.
  if (std::string why = checkVehicle("heliObjects", m.heliObjects, kHeliBodyChild + 1); !why.empty()) return why;
  if (!m.pausePanel) return "pausePanel is missing";
  if (!m.levelCompletePanel) return "levelCompletePanel is missing";
  if (!m.levelFailedPanel) return "levelFailedPanel is missing";
  return {};
}

}  // namespace

DC_REGISTER(CareerModeManager, c) {
  using M = CareerModeManager;
  // `TaskDone` is bound to CareerTask::done directly, so both names reach one value.
  c.field("refGameModeScript", &M::refGameModeScript)
      .field("restrictRestartAd", &M::restrictRestartAd)
      .field("levelComplete", &M::levelComplete)
      .field("levelFailed", &M::levelFailed)
      .field("isPickBucketDialogue", &M::isPickBucketDialogue)
      .field("isDumpGarbageDialogue", &M::isDumpGarbageDialogue)
      .field("isPickContainerDialogue", &M::isPickContainerDialogue)
      .field("isDumpContainerDialogue", &M::isDumpContainerDialogue)
      .field("isCleanDirtyRoadsDialogue", &M::isCleanDirtyRoadsDialogue)
      .field("pickBucketDialogue", &M::pickBucketDialogue)
      .field("dumpGarbageDialogue", &M::dumpGarbageDialogue)
      .field("pickContainerDialogue", &M::pickContainerDialogue)
      .field("dumpContainerDialogue", &M::dumpContainerDialogue)
      .field("cleanDirtyRoadsDialogue", &M::cleanDirtyRoadsDialogue)
      .field("Levels", &M::Levels)
      .field("truck1Objects", &M::truck1Objects)
      .field("truck2Objects", &M::truck2Objects)
      .field("heliObjects", &M::heliObjects)
      .field("pausePanel", &M::pausePanel)
      .field("levelCompletePanel", &M::levelCompletePanel)
      .field("levelFailedPanel", &M::levelFailedPanel)
      .field("failReasonText", &M::failReasonText)
      .field("buttonClick", &M::buttonClick)
      .staticField("TaskDone", &CareerTask::done)
      .field("wait", &M::wait)
      .method("ShowPickBucketDialogue", &M::ShowPickBucketDialogue)
      .method("ShowDumpGarbageDialogue", &M::ShowDumpGarbageDialogue)
      .method("ShowPickContainerDialogue", &M::ShowPickContainerDialogue)
      .method("ShowDumpContainereDialogue", &M::ShowDumpContainereDialogue)
      .method("ShowCleanDirtyRoadsDialogue", &M::ShowCleanDirtyRoadsDialogue)
      .method("LevelFailed", &M::LevelFailed)
      .method("LevelCompleted", &M::LevelCompleted)
      .method("ShowAd", &M::ShowAd)
      .method("PauseButtonFunction", &M::PauseButtonFunction)
      .method("Pause", &M::Pause)
      .method("Resume", &M::Resume)
      .method("Restart", &M::Restart)
      .method("Restart1", &M::Restart1)
      .method("LoadNextLevel", &M::LoadNextLevel)
      .method("LoadMainMenu", &M::LoadMainMenu)
      .method("hookLoadRateUs", &M::hookLoadRateUs)
      .method("hideBanners", &M::hideBanners)
      .method("fadein", &M::fadein)
      .method("fadeout", &M::fadeout)
      .method("ShowBanners", &M::ShowBanners)
      .validate(&checkScene);
}

}  // namespace dc
