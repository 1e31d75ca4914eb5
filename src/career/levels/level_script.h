#pragma once
// The base of the ten level scripts: the references a level may hold, its
// plan (career/level_plan.h), the stage steps the levels share (bring out a
// vehicle, place a bin or bucket and ask for it, show a dialogue, wait for
// the slider or a dump, praise and freeze, change vehicle, complete the
// level) and the stage runner that calls the stage due each frame.
//
// A level registers only the fields of this base that it uses (scene files
// set them by name; see level_registration.h); the others stay unset and
// every step stops quietly where a reference is missing. A level declares in
// its own header its stage functions and what only it has.
#include <cstddef>
#include <string>
#include <vector>

#include "career/level_plan.h"
#include "career/levels/level_common.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace dc {

class CareerModeManager;
class ChangeControls;

class LevelScript : public Component {
 public:
  using Objects = levels::Objects;

  // The word of praise half way through the city's garbage.
  static constexpr const char* kHalfText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  // The word when the roads are clean and a truck's part is done.
  static constexpr const char* kRoadsDoneText =
      "Congratulations! You have cleaned the garbage on the roads. Now move to your next task.";
  // The sweeping levels' word of praise: at this many swept patches while
  // less than half loaded (the bucket comes out), or at this many at most
  // once loaded.
  static constexpr int kPatchesToShowBucket = 5;
  static constexpr int kPatchesLeftAtEnd = 2;

  Ref<GameObject> congratsDialog;
  Ref<Text> congratsText;
  Ref<ChangeControls> changeControls;
  Objects truck1Objects;
  Objects truck2Objects;
  Objects heliObjects;
  Objects patches;
  Ref<GameObject> spawnpoints;
  Ref<GameObject> Garage;
  Ref<Slider> slider;
  bool isCleaned = false;
  bool once = false;  // the level's one word of praise has come
  int objective = 0;  // the stage running: an index of the level's stage table, -1 once failed
  Ref<GameObject> mainCam;
  Ref<CareerModeManager> manager;
  Vec3 truck1Pos{3, 3, 3};
  Vec3 truck2Pos{3, 3, 3};
  Vec3 heliPos{3, 3, 3};
  std::vector<std::string> truck1Textures;
  std::vector<std::string> truck2FTextures;
  std::vector<std::string> truck2BTextures;

  // Level `number`, whose jobs are `plan`; the OK of its congratulation
  // dialog lets play go on when `okResumes` (the level holds play for it).
  LevelScript(int number, const levels::Plan& plan, bool okResumes)
      : number_(number), plan_(&plan), okResumes_(okResumes) {}

  int number() const { return number_; }
  const levels::Plan& plan() const { return *plan_; }

  // The truck of the plan's bins: its vehicle number and its array; how many
  // bins it loads; whether the level sweeps the roads.
  int binVehicle() const { return plan_->binVehicle(); }
  const Objects& binTruck() const { return binVehicle() == levels::kTruck1 ? truck1Objects : truck2Objects; }
  int bins() const { return plan_->bins(binVehicle()); }
  bool sweeps() const { return plan_->has(levels::Job::Patches); }

  // What the levels register by these names, the same for each: the
  // controls of every vehicle hidden and the manager's level-failed flow;
  // the paints; the dialog closed; the camera fades.
  void GameOver();
  void ChangeTruck1Texture();
  virtual void ChangeTruck2Texture();
  virtual void PressOk();
  void fadein();
  void fadeout();
  // After the wait the truck of the plan's last job put away (none when the
  // helicopter ends it), then the level marked completed and saved, the
  // scene camera and the manager's panel.
  virtual Coroutine LevelCompleted();
  // The container dropped: the helicopter put away, the level completed.
  virtual void Objective3Completed();

 protected:
  // One entry of a level's stage table: what runs while `objective` is its
  // index, and whether the next stage is looked at in the frame this one ends.
  template <class Level>
  struct Stage {
    void (Level::*run)();
    bool thenNext = false;
  };

  // Each frame: a crash fails the level (`objective` -1), then the stage due runs.
  template <class Level, std::size_t N>
  void runStages(const Stage<Level> (&stages)[N]);

  // The first and second truck readied at the level's start: painted, their
  // control set chosen and the vehicle at its start position.
  void readyTruck1();
  void readyTruck2();
  void readyBothTrucks();  // both painted, every control set, both at their starts
  void readyBinTruck();    // the truck of the bins, readied
  // The roads' dialogue when the level sweeps.
  void askToSweep();
  // The game state a level's start writes (`vehicle` or `divider` < 0
  // leaves it), the scene camera put away.
  void begin(int vehicle, int selectedLevel, int divider);

  // `vehicle` becomes the one driven, every element of `objects` active.
  void bringOut(int vehicle, const Objects& objects);
  // The same after a stage: the scene camera put away first.
  void changeTo(int vehicle, const Objects& objects);
  // The bin of `truck` at spawn point `k`, the pick-bucket dialogue, and the
  // dump-garbage dialogue armed when asked.
  void askForBin(const Objects& truck, std::size_t k, bool armDump);
  // The first bin of a level at spawn point 0, every element of `truck` active.
  void firstBin(const Objects& truck);
  // The bin of `truck` at spawn point `k`, full again, once the slider
  // reaches `value`; once a level (`respawned`).
  void respawnBinAt(float value, const Objects& truck, bool& respawned, std::size_t k);
  // The load ready for the yard: the bin put away, the dump sign shown.
  void showDumpSign(const Objects& truck);
  // Both bins loaded (the slider full): the bin put away, `dropFlag`
  // cleared so that only a dump from here on counts, the dump dialogue.
  bool loadedForDump(const Objects& truck, bool& dropFlag);

  // Stage 0 of two bins: at half the slider the second bin at spawn point
  // 1, the dump dialogue armed, stage 1.
  void firstOfTwoBins(const Objects& truck);
  // Stage `objective` of `bins` loaded one after another, each at the next
  // spawn point once the slider shows it; the last, when `lastReady` too,
  // ends the level.
  void loadInTurn(const Objects& truck, int bins, bool lastReady);
  // A bin loaded: the bin full again; the last (`objective` == `bins`) ends the level.
  void binDone(const Objects& truck, int bins);

  // Once a level, for the sweeping levels: at the end (`endReady` with few
  // patches left) `endText`; at the fifth swept patch before half the
  // load, the bucket out and play held for `halfText`.
  void sweepPraise(const Objects& truck, bool endReady, const char* endText, const char* halfText);

  // The pick-container dialogue, and the dump-container dialogue armed.
  void askForContainer();
  void dialogue(void (CareerModeManager::*show)());

  // The congratulation dialog with `text` (after "YES !!!!" when `yes`),
  // play held when `freeze`; its OK closes it, play going on when `resume`.
  void praise(const char* text, bool freeze, bool yes = false);
  void closePraise(bool resume);

  // The scene's camera in, the view fading in, for a change of vehicle.
  void cameraIn();
  // A truck's stage done: `change` started, stage `stage` completed, the
  // word `text` (if any) with play held, the scene camera in.
  void truckStageDone(Coroutine change, int stage, const char* text);
  // The helicopter brought out after a truck's stage, its load marker hidden when asked.
  void heliIn(bool hideLoad);
  // The helicopter's stage: the dump-container dialogue once it has the
  // container; the drop ends the stage.
  void deliver();
  // The change of vehicle after a stage: the wait, `done` put away, `next`.
  template <class Level>
  Coroutine changeVehicle(const Objects& done, void (Level::*next)());

  // The wait after the last stage, `done` put away when given, then the
  // level marked completed and saved, the scene camera, the manager's panel.
  Coroutine completeLevel(const Objects* done = nullptr);
  void markCompleted();      // `isLevelCompleted` and the saved progress
  void showCompletePanel();  // the manager's level-completed flow

 private:
  int number_;
  const levels::Plan* plan_;
  bool okResumes_;
};

namespace levels {
// The load-time checks the levels with bins begin with: the manager, the
// slider, the dialog and `spawnPoints` spawn points.
Checks binLevelChecks(const LevelScript& l, std::size_t spawnPoints);

// What a level with bins needs of its arrays: at least this many elements
// in each (a truck's bin with its full and empty children), at least this
// many patches; 0 for one it does not use.
struct Needs {
  std::size_t truck1 = 0, truck2 = 0, heli = 0, patches = 0;
};
// The checks above with a spawn point for every bin of the level's plan, then `needs`.
std::string checkBinLevel(const LevelScript& l, const Needs& needs);
}  // namespace levels

template <class Level, std::size_t N>
void LevelScript::runStages(const Stage<Level> (&stages)[N]) {
  Level& self = static_cast<Level&>(*this);
  if (levels::consumeCrash()) {
    objective = -1;
    GameOver();
  }
  for (int s = objective; s >= 0 && s < static_cast<int>(N); s = objective) {
    // Through a reference: GCC 12's bounds check misreads a call through
    // a member pointer to a virtual function taken from an array element.
    const Stage<Level>& stage = stages[s];
    (self.*stage.run)();
    if (objective == s || !stage.thenNext) return;
  }
}

template <class Level>
Coroutine LevelScript::changeVehicle(const Objects& done, void (Level::*next)()) {
  co_await wait(levels::kVehicleChangeWait);
  levels::putAway(done);
  (static_cast<Level*>(this)->*next)();
}

}  // namespace dc
