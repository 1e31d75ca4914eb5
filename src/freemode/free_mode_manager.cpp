/*
 * Runs a free-driving scene around the vehicle code held in GameConstants. start() paints the
 * trucks, brings out the vehicle already chosen and places the drum and the bucket. The activate
 * methods then switch vehicles by turning whole groups of objects on or off. update() polls flags
 * in GameConstants and starts a coroutine that moves an emptied drum or bucket to a new spawn
 * point. Pause() and Resume() look up the current vehicle's body and HUD through the same code, so
 * it has to stay the same between the two calls.
 */
#include "freemode/free_mode_manager.h"

#include "controls/change_controls.h"
#include "frontend/scene_refs.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/media/render.h"
#include "platform/media/tween.h"
#include "platform/scene/scene_manager.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::playClick;
using frontend::setActive;

namespace {

constexpr float kFadeInFrom = 2, kFadeInTime = 2;
constexpr float kFadeOutTo = 0, kFadeOutTime = 1;
// Child indices under the bucket object, switched by SpawnBucket().
constexpr std::size_t kBucketFull = 0, kBucketEmpty = 1;

// A material slot on a part of a truck: child `child` of its root, or child
// `sub` of that child.
struct PaintSlot {
  std::size_t child;
  int sub;  // -1: the child itself
  std::size_t material;
};
// The entry {5, 1, 0} means material 0 on child 1 of the root's child 5. Child 4 is listed twice
// because two of its material slots are painted.
constexpr PaintSlot kTruck1Paint[] = {{3, -1, 0}, {5, 1, 0}, {4, -1, 0}, {4, -1, 1}};
constexpr PaintSlot kTruck2Front[] = {{17, -1, 0}};
constexpr PaintSlot kTruck2Back[] = {{9, -1, 0}, {9, 2, 0}, {10, -1, 0}};

// The paint for `texture` of the game state, or null when it is not 0 or 1
// or the list lacks it.
const std::string* chosenPaint(const std::vector<std::string>& paints) {
  const int t = GameConstants::texture;
  if ((t != 0 && t != 1) || static_cast<std::size_t>(t) >= paints.size()) return nullptr;
  // Points into the caller's list, so it is valid only while that list is unchanged; paint() uses
  // it at once.
  return &paints[static_cast<std::size_t>(t)];
}

// N is deduced from the table, so adding a slot needs no separate count. A missing child, renderer
// or material slot is skipped without a message, which means that reordering a truck's children
// can leave parts unpainted or paint the wrong ones.
template <std::size_t N>
void paint(GameObject* truck, const PaintSlot (&slots)[N], const std::vector<std::string>& paints) {
  const std::string* texture = chosenPaint(paints);
  if (!truck || !texture) return;
  for (const PaintSlot& s : slots) {
    GameObject* part = truck->child(s.child);
    // The sign test keeps -1 from being cast to a huge child index.
    if (part && s.sub >= 0) part = part->child(static_cast<std::size_t>(s.sub));
    Renderer* r = part ? part->getComponent<Renderer>() : nullptr;
    if (r && s.material < r->materials.size()) r->materials[s.material] = *texture;
  }
}

void setChildActive(const Ref<GameObject>& parent, std::size_t i, bool on) {
  if (GameObject* p = parent.get())
    if (GameObject* c = p->child(i)) c->setActive(on);
}

}  // namespace

void FreeModeManager::click() { playClick(buttonClick); }

// ---- the scene's start

void FreeModeManager::start() {
  // Pause() sets the scale to 0 and Restart() reloads without resetting it, so a restart from the
  // pause panel depends on this line.
  Time::setTimeScale(1);
  GameConstants::MainMenuAdd = true;
  Log::write("Logging Screen: Free_Mode");
  setActive(container, false);
  // The main camera is the fallback view: it stays on when the vehicle code matches none of the
  // cases below.
  setActive(mainCamera, true);
  ChangeTruck1Texture();
  ChangeTruck2Texture();
  // GameConstants::vehicle is read only after this call, in the switch below.
  if (ChangeControls* cc = changeControls.get()) cc->changeAllControls();
  switch (GameConstants::vehicle) {
    case kTruck1:
      setActive(mainCamera, false);
      activateGarbageTruck();
      // Set after the activation, so that bringing out the first vehicle plays no click while
      // later switches do.
      vehicleSelected = true;
      break;
    case kTruck2:
      setActive(mainCamera, false);
      activateCleaningTruck();
      vehicleSelected = true;
      break;
    case kHeli:
      setActive(mainCamera, false);
      activateHeli();
      vehicleSelected = true;
      break;
    default:
      break;
  }
  vehicleWheel = GameObject::findWithTag("VehicleWheel");
  GameConstants::ifHidePanel = false;
  // Seeding both indices with the first position makes the first respawn choose a different point.
  // A value set for either through its registered field is lost here.
  spawnIndex = previousIndex = Random::shared().range(0, kDrumSpawns);
  // The drum and the bucket share one starting point; activate() shows at most one of them,
  // depending on the truck.
  moveTo(bucket, spawnIndex, true);
  moveTo(drum, spawnIndex, false);
  Log::write("HIDE BANNER FREE MODE");
  Log::write("SHOW BANNER ON TOP CENTER");
}

// ---- vehicles

void FreeModeManager::showMessage(const char* text) {
  if (first) {
    first = false;
    return;
  }
  setActive(adDialog, true);
  if (Text* t = adText.get()) t->setText(text);
}

// Each group is set on or off from its flag, so the previous vehicle is put away without having to
// be known. The container goes with the helicopter, the drum and its dump with truck 1, and the
// bucket and its dump with truck 2.
void FreeModeManager::activate(const Activation& a) {
  showMessage(a.message);
  if (vehicleSelected) click();
  setActive(mainCamera, false);
  for (const Ref<GameObject>* g : {&truckGarbage, &truckGarbageCamera, &truckGarbageCanvas}) setActive(*g, a.truck1);
  for (const Ref<GameObject>* g : {&truckCleaning, &truckCleaningCamera, &truckCleaningCanvas}) setActive(*g, a.truck2);
  for (const Ref<GameObject>* g : {&heli, &heliCanvas, &container}) setActive(*g, a.heli);
  for (const Ref<GameObject>* g : {&drum, &drumDump}) setActive(*g, a.truck1);
  for (const Ref<GameObject>* g : {&bucket, &bucketDump}) setActive(*g, a.truck2);
  GameConstants::vehicle = a.vehicle;
}

void FreeModeManager::activateGarbageTruck() { activate({true, false, false, kTruck1, kTruck1Message}); }
void FreeModeManager::activateCleaningTruck() { activate({false, true, false, kTruck2, kTruck2Message}); }
void FreeModeManager::activateHeli() { activate({false, false, true, kHeli, kHeliMessage}); }

// ---- every frame

void FreeModeManager::update() {
  // The wheel follows ifHidePanel, so code that wants to hide it sets the flag; changing the
  // object directly lasts only until the next update.
  if (GameObject* wheel = vehicleWheel.get()) wheel->setActive(!GameConstants::ifHidePanel);
  const int vehicle = GameConstants::vehicle;
  // isDrumPicked stays set until SpawnDrum() has run, so drumPicked is what keeps the frames in
  // between from starting a second respawn.
  if (vehicle == kTruck1 && GameConstants::isDrumPicked && !drumPicked) {
    drumPicked = true;
    startCoroutine(SpawnDrum());
  }
  if (vehicle == kTruck2 && GameConstants::isBucketPicked && GameConstants::isBucketDroped) {
    // Both flags are cleared before the coroutine starts, which is why the bucket needs no guard
    // like drumPicked.
    GameConstants::isBucketPicked = false;
    GameConstants::isBucketDroped = false;
    Log::write("FreeMode Manager Bucket Spawned");
    startCoroutine(SpawnBucket());
  }
  // Only ever shows the container; while it is held, its active state is left alone.
  if (vehicle == kHeli && !GameConstants::isContainerPicked) setActive(container, true);
  setActive(HeliGarbageGodown, vehicle == kHeli);
}

// ---- respawns

int FreeModeManager::nextSpawn(int count) {
  int i = previousIndex;
  while (i == previousIndex) i = Random::shared().range(0, count);
  spawnIndex = previousIndex = i;
  return i;
}

// Does nothing when the object is missing, the index is out of range or the spawn point is gone.
void FreeModeManager::moveTo(const Ref<GameObject>& what, int index, bool toGround) {
  GameObject* g = what.get();
  const GameObject* point =
      index >= 0 && static_cast<std::size_t>(index) < spawnPoints.size() ? spawnPoints[index].get() : nullptr;
  if (!g || !point) return;
  g->setPosition(point->position());
  // The world position is set first, because the local position read here follows from it; then
  // only the height is replaced, with 0 relative to the parent.
  if (toGround) {
    Vec3 local = g->localPosition();
    local.y = 0;
    g->setLocalPosition(local);
  }
}

Coroutine FreeModeManager::SpawnDrum() {
  // Everything below runs after the wait, not inside the update() call that started the coroutine.
  co_await wait(0);
  moveTo(drum, nextSpawn(kDrumSpawns), false);
  setActive(D1, true);
  setActive(D2, false);
  // Both are cleared with no wait between them. If drumPicked were cleared while isDrumPicked was
  // still set, update() would start another respawn.
  GameConstants::isDrumPicked = false;
  drumPicked = false;
  ++jobsDone;
}

Coroutine FreeModeManager::SpawnBucket() {
  co_await wait(0);
  moveTo(bucket, nextSpawn(kBucketSpawns), true);
  // Swaps the children back to the full bucket, ready for the next pickup.
  setChildActive(bucket, kBucketFull, true);
  setChildActive(bucket, kBucketEmpty, false);
  ++jobsDone;
}

// ---- pause and the way out

Rigidbody* FreeModeManager::vehicleBody() const {
  switch (GameConstants::vehicle) {
    case kTruck1:
      return truckGarbage.get() ? truckGarbage.get()->getComponent<Rigidbody>() : nullptr;
    case kTruck2:
      return truckCleaning.get() ? truckCleaning.get()->getComponent<Rigidbody>() : nullptr;
    case kHeli: {
      GameObject* body = heli.get() ? heli.get()->child(kHeliBodyChild) : nullptr;
      return body ? body->getComponent<Rigidbody>() : nullptr;
    }
    default:
      return nullptr;
  }
}

GameObject* FreeModeManager::vehicleCanvas() const {
  switch (GameConstants::vehicle) {
    case kTruck1:
      return truckGarbageCanvas.get();
    case kTruck2:
      return truckCleaningCanvas.get();
    case kHeli:
      return heliCanvas.get();
    default:
      return nullptr;
  }
}

// Freezes the scene in two ways: the time scale stops scaled time, and the kinematic flag keeps
// forces from moving the vehicle's body. Each state changed here is undone in Resume(), so an
// addition to one needs its counterpart in the other.
void FreeModeManager::Pause() {
  Time::setTimeScale(0);
  click();
  setActive(pausePanel, true);
  GameConstants::ifHidePanel = true;
  Log::write("Selection wheel is hidden....");
  if (Rigidbody* b = vehicleBody()) b->setIsKinematic(true);
  if (GameObject* hud = vehicleCanvas()) hud->setActive(false);
}

void FreeModeManager::Resume() {
  Time::setTimeScale(1);
  click();
  setActive(pausePanel, false);
  GameConstants::ifHidePanel = false;
  Log::write("Selection wheel is showing....");
  if (GameConstants::vehicle == kTruck2) Log::write("pauseButton1 deactivated...");
  if (Rigidbody* b = vehicleBody()) b->setIsKinematic(false);
  if (GameObject* hud = vehicleCanvas()) hud->setActive(true);
}

void FreeModeManager::Restart() {
  click();
  Log::write("Show Free Mode add after wait ");
  Log::write("Show Free Mode add after wait1.. ");
  // Reloads the scene that is active now; the new start() resets the time scale and ifHidePanel.
  SceneManager::loadScene(SceneManager::activeBuildIndex());
}

void FreeModeManager::LoadMainMenu() {
  click();
  SceneManager::loadScene(ids::build::MainMenu);
}

void FreeModeManager::PressOk() {
  click();
  setActive(adDialog, false);
}

void FreeModeManager::fadein() {
  CameraFade::addLayer();
  CameraFade::fadeFrom(kFadeInFrom, kFadeInTime);
}

void FreeModeManager::fadeout() {
  CameraFade::addLayer();
  CameraFade::fadeTo(kFadeOutTo, kFadeOutTime);
}

void FreeModeManager::ChangeTruck1Texture() { paint(truckGarbage.get(), kTruck1Paint, truck1Textures); }

// The cleaning truck has separate lists for its front and back, both indexed by the same texture
// choice. If one list is too short for it, that half keeps its current paint and the other is
// still painted.
void FreeModeManager::ChangeTruck2Texture() {
  paint(truckCleaning.get(), kTruck2Front, truck2FTextures);
  paint(truckCleaning.get(), kTruck2Back, truck2BTextures);
}

namespace {

// Only the bucket count is checked, since the two drum points are among the same first nine. A
// list of 8 is reported as "needs at least 9 spawn points, has 8".
std::string checkScene(const FreeModeManager& m) {
  if (m.spawnPoints.size() < static_cast<std::size_t>(FreeModeManager::kBucketSpawns))
    return "spawnPoints: needs at least " + std::to_string(FreeModeManager::kBucketSpawns) + " spawn points, has " +
           std::to_string(m.spawnPoints.size());
  return {};
}

}  // namespace

// The quoted names are separate from the C++ members, so renaming a member does not rename its
// entry here. Values given for vehicleWheel, spawnIndex and previousIndex are replaced in start().
DC_REGISTER(FreeModeManager, c) {
  using M = FreeModeManager;
  c.field("first", &M::first)
      .field("adDialog", &M::adDialog)
      .field("adText", &M::adText)
      .field("pausePanel", &M::pausePanel)
      .field("selectionWheel", &M::selectionWheel)
      .field("truck1Textures", &M::truck1Textures)
      .field("truck2FTextures", &M::truck2FTextures)
      .field("truck2BTextures", &M::truck2BTextures)
      .field("changeControls", &M::changeControls)
      .field("HeliGarbageGodown", &M::HeliGarbageGodown)
      .field("mainCamera", &M::mainCamera)
      .field("vehicleWheel", &M::vehicleWheel)
      .field("heli", &M::heli)
      .field("heliCanvas", &M::heliCanvas)
      .field("truckGarbage", &M::truckGarbage)
      .field("truckGarbageCamera", &M::truckGarbageCamera)
      .field("truckGarbageCanvas", &M::truckGarbageCanvas)
      .field("truckCleaning", &M::truckCleaning)
      .field("truckCleaningCamera", &M::truckCleaningCamera)
      .field("truckCleaningCanvas", &M::truckCleaningCanvas)
      .field("drum", &M::drum)
      .field("drumDump", &M::drumDump)
      .field("tempDrum", &M::tempDrum)
      .field("D1", &M::D1)
      .field("D2", &M::D2)
      .field("drumPicked", &M::drumPicked)
      .field("bucket", &M::bucket)
      .field("bucketDump", &M::bucketDump)
      .field("tempBucket", &M::tempBucket)
      .field("bucketY", &M::bucketY)
      .field("container", &M::container)
      .field("spawnPoints", &M::spawnPoints)
      .field("spawnIndex", &M::spawnIndex)
      .field("previousIndex", &M::previousIndex)
      .field("vehicleSelected", &M::vehicleSelected)
      .field("buttonClick", &M::buttonClick)
      .field("jobsDone", &M::jobsDone)
      .method("activateGarbageTruck", &M::activateGarbageTruck)
      .method("activateCleaningTruck", &M::activateCleaningTruck)
      .method("activateHeli", &M::activateHeli)
      .method("Pause", &M::Pause)
      .method("Resume", &M::Resume)
      .method("Restart", &M::Restart)
      .method("LoadMainMenu", &M::LoadMainMenu)
      .method("PressOk", &M::PressOk)
      .method("fadein", &M::fadein)
      .method("fadeout", &M::fadeout)
      .method("ChangeTruck1Texture", &M::ChangeTruck1Texture)
      .method("ChangeTruck2Texture", &M::ChangeTruck2Texture)
      .validate(&checkScene);
}

}  // namespace dc
