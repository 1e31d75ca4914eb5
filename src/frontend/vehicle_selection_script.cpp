/*
 * Lets the player pick a vehicle and paint from turning previews. The choice lives in
 * GameConstants::vehicle and GameConstants::texture: the arrows write it through NextVehicle, and
 * update redraws the preview and the name from it each frame. Career mode swaps the paint of the
 * current truck, while free mode steps through the kShowroom table. Missing preview objects end
 * the display work early, but the choice is still recorded.
 */
#include "frontend/vehicle_selection_script.h"

#include <cmath>
#include <cstddef>

#include "frontend/delayed_scene_load.h"
#include "frontend/scene_refs.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::playClick;

namespace {
constexpr std::size_t kShowroomChild = 3;

GameObject* childOf(GameObject* parent, std::size_t i) { return parent ? parent->child(i) : nullptr; }

// False means there is no such child, which lets callers stop at the first gap.
bool setChildActive(GameObject* parent, std::size_t i, bool on) {
  GameObject* c = childOf(parent, i);
  if (!c) return false;
  c->setActive(on);
  return true;
}

// The showroom entries: vehicle code and paint (-1: the paint is left as it is).
struct ShowroomEntry {
  int vehicle;
  int texture;
};
// The position in this table is also the child index under the showroom, so both must keep the
// same order.
constexpr ShowroomEntry kShowroom[VehicleSelectionScript::kShowroomEntries] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, -1}};
}  // namespace

// For the trucks any texture other than 1 reads as the first paint; the helicopter ignores
// texture.
std::string_view VehicleSelectionScript::nameOf(int vehicle, int texture) noexcept {
  switch (vehicle) {
    case 0: return texture == 1 ? "Drum truck\npaint 2 of 2" : "Drum truck\npaint 1 of 2";
    case 1: return texture == 1 ? "Bucket truck\npaint 2 of 2" : "Bucket truck\npaint 1 of 2";
    case 2: return "Helicopter";
    default: return {};
  }
}

void VehicleSelectionScript::start() {
  // Turning continues from the angle set in the scene, so the first frame does not jump.
  if (const GameObject* root = vehicles.get()) yaw_ = root->localEulerAngles().y;
  // Matches truck1Index and truck2Index, which also begin at 0, so the first arrow press in career
  // mode gives paint 1.
  GameConstants::texture = 0;
  // The showroom opens on its current entry, and that is the vehicle chosen
  // until an arrow moves it: not whatever an earlier screen left behind.
  if (GameConstants::gameMode == ids::mode::Free) chooseShowroomEntry();
  showPreview();
}

void VehicleSelectionScript::update() {
  showPreview();
  showName();
  turnPreview();
}

void VehicleSelectionScript::showName() {
  // The text is set only when it differs, although this runs every frame.
  if (Text* label = vehicleName.get())
    if (label->text != nameOf(GameConstants::vehicle, GameConstants::texture))
      label->setText(nameOf(GameConstants::vehicle, GameConstants::texture));
}

void VehicleSelectionScript::turnPreview() {
  GameObject* root = vehicles.get();
  // While the previews are hidden the angle is kept, and turning resumes from there.
  if (!root || !root->activeInHierarchy()) return;
  // The remainder keeps the angle below 360: from 355, a half-second frame adds 12 and gives 7,
  // not 367.
  yaw_ = std::fmod(yaw_ + kTurnDegreesPerSecond * static_cast<float>(Time::deltaTime()), 360.0f);
  root->setLocalEulerAngles(Vec3(0, yaw_, 0));
}

void VehicleSelectionScript::showPreview() {
  GameObject* root = vehicles.get();
  if (!root) return;
  if (GameConstants::gameMode == ids::mode::Free) setChildActive(root, kShowroomChild, true);
  if (GameConstants::gameMode != ids::mode::Career) return;
  const int v = GameConstants::vehicle;
  // An unknown vehicle code leaves the previews as they are instead of hiding all three.
  if (v < 0 || v > 2) return;
  for (std::size_t i = 0; i < 3; ++i)
    if (!setChildActive(root, i, static_cast<int>(i) == v)) return;
}

// paintIndex refers to the caller's own counter, so each truck remembers its paint. It flips
// between 0 and 1, and the new value is published before the models are looked up.
void VehicleSelectionScript::togglePaint(int& paintIndex, int truckChild) {
  const int old = paintIndex;
  paintIndex = 1 - paintIndex;
  GameConstants::texture = paintIndex;
  GameObject* truck = childOf(vehicles.get(), static_cast<std::size_t>(truckChild));
  if (!setChildActive(truck, static_cast<std::size_t>(old), false)) return;
  setChildActive(truck, static_cast<std::size_t>(paintIndex), true);
}

void VehicleSelectionScript::chooseShowroomEntry() {
  // Needs vehicleIndex within 0 to 4, which the wrapping in NextVehicle maintains.
  const ShowroomEntry& e = kShowroom[vehicleIndex];
  // Moving from entry 3 to the helicopter leaves texture at 1; arriving from entry 0 leaves it at
  // 0.
  if (e.texture >= 0) GameConstants::texture = e.texture;
  GameConstants::vehicle = e.vehicle;
  GameObject* showroom = childOf(vehicles.get(), kShowroomChild);
  if (!showroom) return;
  for (std::size_t i = 0; i < kShowroomEntries; ++i)
    if (!setChildActive(showroom, i, false)) return;
  setChildActive(showroom, static_cast<std::size_t>(vehicleIndex), true);
}

void VehicleSelectionScript::NextVehicle(int side) {
  playClick(buttonClick);
  if (GameConstants::gameMode == ids::mode::Career) {
    if (GameConstants::vehicle == 0)
      togglePaint(truck1Index, 0);
    else if (GameConstants::vehicle == 1)
      togglePaint(truck2Index, 1);
    // The helicopter has one paint.
    return;
  }
  if (GameConstants::gameMode != ids::mode::Free) return;
  // Wraps at both ends: previous from 0 gives 4, next from 4 gives 0. Any other side keeps the
  // index and just applies the current entry again.
  if (side == 0)
    vehicleIndex = vehicleIndex == 0 ? kShowroomEntries - 1 : vehicleIndex - 1;
  else if (side == 1)
    vehicleIndex = vehicleIndex == kShowroomEntries - 1 ? 0 : vehicleIndex + 1;
  chooseShowroomEntry();
}

void VehicleSelectionScript::hookGoBackToGameMode() {
  playClick(buttonClick);
  SceneManager::loadScene(ids::build::GameMode);
}

// Goes to the free-mode scene whatever the current mode, through a coroutine that is given the
// loading panel and a delay.
void VehicleSelectionScript::hookGoToVehicleSelection() {
  playClick(buttonClick);
  startCoroutine(frontend::loadSoon(loadingImage, true, frontend::kSceneLoadDelay, ids::build::FreeMode));
}

DC_REGISTER(VehicleSelectionScript, c) {
  c.field("vehicles", &VehicleSelectionScript::vehicles)
      .field("vehicleName", &VehicleSelectionScript::vehicleName)
      .field("loadingImage", &VehicleSelectionScript::loadingImage)
      .field("buttonClick", &VehicleSelectionScript::buttonClick)
      .method("NextVehicle", &VehicleSelectionScript::NextVehicle)
      .method("hookGoBackToGameMode", &VehicleSelectionScript::hookGoBackToGameMode)
      .method("hookGoToVehicleSelection", &VehicleSelectionScript::hookGoToVehicleSelection);
}

}  // namespace dc
