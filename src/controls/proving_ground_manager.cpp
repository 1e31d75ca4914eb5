/*
 * Sets up a scene around one vehicle, chosen by an index in GameConstants, and sends the steering
 * to it. start paints two of the trucks, shows the fitting controls, picks the steering device and
 * leaves only the chosen vehicle active. After that, tilt from update and the arrow handler both
 * end in steerChosen, which writes to the chosen vehicle's drive. hookNextVehicle changes the
 * index and reloads the scene, so switching vehicles always goes through start again.
 */
#include "controls/proving_ground_manager.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "controls/change_controls.h"
#include "controls/drive_script.h"
#include "controls/steering_dial.h"
#include "controls/truck_drive.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/media/render.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "platform/vehicles/car_controller.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

namespace {

// Follows child indices down from root: {5, 1} is child 1 of child 5. A null met on the way is
// carried to the end, and an empty path gives root itself.
GameObject* childAt(GameObject* root, std::initializer_list<std::size_t> path) {
  for (std::size_t i : path) root = root ? root->child(i) : nullptr;
  return root;
}

// Sets one material slot of the renderer at a child path; stops quietly
// where the model lacks the part, the renderer or the slot.
void paint(GameObject* truck, std::initializer_list<std::size_t> path, std::size_t slot, const std::string& texture) {
  GameObject* part = childAt(truck, path);
  auto* r = part ? part->getComponent<Renderer>() : nullptr;
  if (!r || slot >= r->materials.size()) return;
  r->materials[slot] = texture;
}

// The paint chosen for the trucks, or null for a `texture` outside 0 and 1
// (the paint stays) or a list too short.
const std::string* chosenPaint(const std::vector<std::string>& paints) {
  // The range is checked before the value serves as an index: a texture of 1 with a single paint
  // gives null. The returned pointer refers into the caller's list and is good only while that
  // list is unchanged.
  const int t = GameConstants::texture;
  if ((t != 0 && t != 1) || static_cast<std::size_t>(t) >= paints.size()) return nullptr;
  return &paints[static_cast<std::size_t>(t)];
}

// A negative code becomes a huge unsigned number in the cast, so the one comparison rejects both
// ends of the range.
GameObject* vehicleAt(const std::vector<Ref<GameObject>>& list, int code) {
  return static_cast<std::size_t>(code) < list.size() ? list[static_cast<std::size_t>(code)].get() : nullptr;
}

}  // namespace

// Other methods take the index from here and not from GameConstants, so a stored value out of
// range acts as DrumTruck everywhere.
int ProvingGroundManager::chosenVehicle() noexcept {
  const int v = GameConstants::vehicle;
  return v >= 0 && v < kVehicleCount ? v : DrumTruck;
}

// The parts are found by their place among the model's children, so reordering those would paint a
// different part. Child 4 has two material slots to paint.
void ProvingGroundManager::ChangeTruck1Texture() {
  const std::string* t = chosenPaint(truck1Textures);
  GameObject* truck = vehicleAt(vehicles, DrumTruck);
  if (!t || !truck) return;
  paint(truck, {3}, 0, *t);
  paint(truck, {5, 1}, 0, *t);
  paint(truck, {4}, 0, *t);
  paint(truck, {4}, 1, *t);
}

void ProvingGroundManager::ChangeTruck2Texture() {
  const std::string* front = chosenPaint(truck2FTextures);
  const std::string* back = chosenPaint(truck2BTextures);
  GameObject* truck = vehicleAt(vehicles, BucketTruck);
  // Both paints must be available, or neither is applied, so that the front and back never change
  // separately.
  if (!front || !back || !truck) return;
  paint(truck, {17}, 0, *front);
  paint(truck, {9}, 0, *back);
  paint(truck, {9, 2}, 0, *back);
  paint(truck, {10}, 0, *back);
}

// For a vehicle without a branch here the control set stays as the scene has it.
void ProvingGroundManager::showControls(int code) {
  ChangeControls* cc = changeControls.get();
  if (!cc) return;
  if (code == DrumTruck) cc->changeTruck1Controls();
  if (code == BucketTruck) cc->changeTruck2Controls();
  if (code == Helicopter) cc->changeHeliControls();
}

void ProvingGroundManager::hookDriveAccelerator(float value) {
  if (DriveScript* d = driveScript.get()) d->accelerator = value;
}

void ProvingGroundManager::hookDriveSteer(float value) {
  // The value is a share of the largest angle: 0.5 with a maxSteer of 30 steers by 15. Unlike in
  // steerChosen, it is not clamped here.
  if (DriveScript* d = driveScript.get()) d->steer = value * d->maxSteer;
}

ProvingGroundManager::Steer ProvingGroundManager::steerMode(int code) noexcept {
  if (code != Tanker && code != CarTruck && code != DriveTruck) return Steer::ByControlSet;
  const std::string& c = GameConstants::controls;
  // Tilt is tested first and so applies to the drive-script truck as well; with any other setting
  // that truck gets arrows, even when the wheel is chosen.
  if (c == ids::controls::Tilt) return Steer::Tilt;
  // The drive-script truck has arrows of its own and no wheel.
  if (c == ids::controls::Arrow || code == DriveTruck) return Steer::Arrows;
  return Steer::Wheel;
}

void ProvingGroundManager::steerChosen(float value) {
  // Device acceleration can go beyond 1 when the device is shaken, and without the clamp the
  // wheels would turn past maxSteer.
  value = std::clamp(value, -1.0f, 1.0f);
  const int code = chosenVehicle();
  TruckDrive* drive = code == Tanker ? tankerDrive.get() : code == DriveTruck ? driveScript.get() : nullptr;
  // The drive scripts take an angle, while the car controller below takes the plain share from -1
  // to 1. For the remaining vehicles the value is dropped.
  if (drive) drive->steer = value * drive->maxSteer;
  if (code == CarTruck)
    if (CarController* car = carController.get()) car->touchSteering = value;
}

void ProvingGroundManager::hookSteerArrow(float value) { steerChosen(value); }

void ProvingGroundManager::hookNextVehicle() {
  // Wraps from the last vehicle to the first. The index has to be stored before the load, because
  // start in the reloaded scene reads it.
  GameConstants::vehicle = (chosenVehicle() + 1) % kVehicleCount;
  SceneManager::loadScene(ids::scene::ProvingGround);
}

void ProvingGroundManager::hookBack() { SceneManager::loadScene(ids::scene::GameMode); }

void ProvingGroundManager::update() {
  if (Input::getKeyDown(ids::key::Back)) hookBack();
  // Tilt has no event to hook, so it is polled each frame; arrows come in through hookSteerArrow.
  if (steerMode(chosenVehicle()) == Steer::Tilt) steerChosen(Input::acceleration().x);
}

void ProvingGroundManager::start() {
  const int code = chosenVehicle();
  ChangeTruck1Texture();
  ChangeTruck2Texture();
  showControls(code);
  const Steer steer = steerMode(code);
  // Both wheels are switched alike, whichever vehicle is chosen; an unset one is skipped.
  for (SteeringDial* wheel : {tankerWheel.get(), carWheel.get()})
    if (wheel) wheel->setEnabled(steer == Steer::Wheel);
  if (GameObject* arrows = steerArrows.get()) arrows->setActive(steer == Steer::Arrows && code != DriveTruck);
  if (DriveScript* d = driveScript.get()) d->engineStart = 1;
  GameObject* chosen = vehicleAt(vehicles, code);
  // Compares objects, not indices. With no chosen vehicle nothing matches, and all the listed ones
  // are switched off.
  for (std::size_t i = 0; i < vehicles.size(); ++i)
    if (GameObject* v = vehicles[i].get()) v->setActive(v == chosen);
  // Returning here leaves the main camera on, so the scene still has a view when there is no
  // vehicle to show.
  if (!chosen) {
    Log::write("Proving ground: no vehicle " + std::to_string(code));
    return;
  }
  if (GameObject* cam = mainCamera.get()) cam->setActive(false);
  Log::write("Proving ground: vehicle " + std::to_string(code) + " " + chosen->name());
}

DC_REGISTER(ProvingGroundManager, c) {
  c.field("vehicles", &ProvingGroundManager::vehicles)
      .field("mainCamera", &ProvingGroundManager::mainCamera)
      .field("changeControls", &ProvingGroundManager::changeControls)
      .field("driveScript", &ProvingGroundManager::driveScript)
      .field("truck1Textures", &ProvingGroundManager::truck1Textures)
      .field("truck2FTextures", &ProvingGroundManager::truck2FTextures)
      .field("truck2BTextures", &ProvingGroundManager::truck2BTextures)
      .field("tankerDrive", &ProvingGroundManager::tankerDrive)
      .field("carController", &ProvingGroundManager::carController)
      .field("tankerWheel", &ProvingGroundManager::tankerWheel)
      .field("carWheel", &ProvingGroundManager::carWheel)
      .field("steerArrows", &ProvingGroundManager::steerArrows)
      .method("ChangeTruck1Texture", &ProvingGroundManager::ChangeTruck1Texture)
      .method("ChangeTruck2Texture", &ProvingGroundManager::ChangeTruck2Texture)
      .method("hookDriveAccelerator", &ProvingGroundManager::hookDriveAccelerator)
      .method("hookDriveSteer", &ProvingGroundManager::hookDriveSteer)
      .method("hookSteerArrow", &ProvingGroundManager::hookSteerArrow)
      .method("hookNextVehicle", &ProvingGroundManager::hookNextVehicle)
      .method("hookBack", &ProvingGroundManager::hookBack);
}

}  // namespace dc
