/*
 * Casts a ray from the HUD camera through each touch and turns the button it hits into throttle,
 * brake or gear commands. start must run first: it picks the vehicle by the saved level, adds the
 * audio sources the sound methods use, and points driveScript at the component on that vehicle.
 * The gear button and the race pedal meet in direction, which stepGear changes and a pedal press
 * copies into the throttle. The sound methods stand apart from the touch path, except for the
 * horn, which a mouse click also plays.
 */
#include "controls/hud_camera_script.h"

#include <fmt/format.h>

#include "platform/bodies/physics.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc {

namespace {
constexpr const char* kTruckFront = "TruckFront";
constexpr const char* kHeadLights = "Head Lights";

// A missing button or one without a renderer is passed over, so callers need no check of their
// own.
void showPicture(const Ref<GameObject>& button, const std::string& picture) {
  GameObject* go = button.get();
  if (Renderer* r = go ? go->getComponent<Renderer>() : nullptr) r->mainTexture = picture;
}

void startEngine(const Ref<DriveScript_OilTAnker>& drive) {
  if (DriveScript_OilTAnker* d = drive.get()) d->engineStart = 1;
}
}  // namespace

// ---- set-up -------------------------------------------------------------------------------

void HudCameraScript::chooseVehicle() {
  // Level 4 gives Truck_car, for example, while a level not listed, such as 2, keeps the Truck set
  // in the scene.
  switch (Prefs::getInt(keys::level)) {
    case 1:
    case 3:
    case 10:
      Truck = Truck_oil;
      break;
    case 4:
    case 6:
    case 8:
      Truck = Truck_car;
      break;
    default:
      break;
  }
}

void HudCameraScript::start() {
  chooseVehicle();
  // The engines are started through the references from the scene, before driveScript is replaced
  // further down.
  startEngine(driveScript);
  startEngine(Oil);
  startEngine(Car);
  GameObject* vehicle = Truck.get();
  // Without a vehicle the audio sources and driveScript also stay as the scene set them.
  if (!vehicle) return;
  GameObject* front = vehicle->findChild(kTruckFront);
  // A vehicle without the front part ends up with no lights and no drive script, and the pedals
  // then do nothing.
  SelectedTruckLights = front ? front->findChild(kHeadLights) : nullptr;
  // Both sources sit on the vehicle and not on the HUD object. The horn has mAudioSource2 to play
  // through, and the crash, light and engine start clips share mAudioSource.
  mAudioSource2 = vehicle->addComponent<AudioSource>();
  mAudioSource = vehicle->addComponent<AudioSource>();
  driveScript = front ? front->getComponent<DriveScript_OilTAnker>() : nullptr;
  if (driveScript) Log::write("Drive script working");
}

// ---- every frame --------------------------------------------------------------------------

void HudCameraScript::update() {
  // Both trackers use HudCamera without a check and rely on this one.
  if (!HudCamera) return;
  trackTouches();
  trackMouse();
}

void HudCameraScript::trackTouches() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    // Only the first and the last phase of a touch act. A held pedal needs no repeat in between,
    // because the drive script keeps the throttle and raceOn until they are reset. The hit is
    // shared scratch and has to be used before the next touch overwrites it.
    const Touch& t = Input::getTouch(i);
    ray = HudCamera->screenPointToRay(t.position);
    if (!Physics::raycast(ray, hit)) continue;
    if (t.phase == TouchPhase::Began)
      touchBegan(hit.gameObject());
    else if (t.phase == TouchPhase::Ended)
      touchEnded(hit.gameObject());
  }
}

// The mouse only sounds the horn (a release over the start button has no
// effect), so the ray is cast only when the button goes down.
void HudCameraScript::trackMouse() {
  // isPause stops only this mouse path; touches are still handled. The check of hornButton also
  // keeps a null button from matching a hit that has no object.
  if (!Input::getMouseButtonDown(0) || isPause || !hornButton) return;
  myRay = HudCamera->screenPointToRay(Input::mousePosition());
  if (Physics::raycast(myRay, hit) && hit.gameObject() == hornButton.get()) playHorn();
}

void HudCameraScript::touchBegan(const GameObject* button) {
  DriveScript_OilTAnker* drive = driveScript.get();
  // With button known to be non-null, an unset raceButton or breakButton cannot match in the
  // comparisons below.
  if (!button || !drive) return;
  if (button == raceButton.get()) {
    // The help is only a hint: the press goes on to set the throttle even when the engine is not
    // started.
    if (drive->engineStart == 0)
      if (GameObject* help = startButtonHelp.get()) help->setActive(true);
    showPicture(raceButton, race1);
    // The throttle takes the sign of the gear: 1 drives forward, -1 in reverse, and in neutral it
    // is 0 although raceOn is set. The gear is read only here, at the press; a gear change by
    // touch resets the throttle in touchEnded, so the pedal has to be pressed again.
    drive->accelerator = direction;
    drive->raceOn = true;
    Log::write(fmt::format("Racing on, drive Script accelaerator {}", drive->accelerator));
  }
  if (button == breakButton.get()) {
    showPicture(breakButton, break1);
    drive->applyBreak();
  }
}

// Whatever collider a touch ends over, both pedals are let go.
void HudCameraScript::touchEnded(const GameObject* button) {
  // The gear steps when a touch ends over the lever, wherever that touch began, and it does so
  // even without a drive script.
  if (button && button == gearButton.get()) stepGear();
  // The pictures are restored before the check of the drive script, so they do not depend on it.
  showPicture(raceButton, race);
  showPicture(breakButton, Break);
  DriveScript_OilTAnker* drive = driveScript.get();
  if (!drive) return;
  drive->accelerator = 0;
  drive->raceOn = false;
  drive->releaseBreak();
}

// Neutral -> forward -> reverse -> neutral.
void HudCameraScript::stepGear() {
  // The exact comparisons hold because only 0, 1 and -1 are assigned here. Any other value set in
  // the scene would match no branch and leave the lever stuck.
  if (direction == 0) {
    direction = 1;
    showPicture(gearButton, gear1);
  } else if (direction == 1) {
    direction = -1;
    showPicture(gearButton, gear3);
  } else if (direction == -1) {
    direction = 0;
    showPicture(gearButton, gear2);
  }
}

// ---- sounds -------------------------------------------------------------------------------

AudioSource* HudCameraScript::vehicleSound() const {
  // Looked up at each call, so the result follows Truck; null when there is no vehicle or it has
  // no source.
  const GameObject* vehicle = Truck.get();
  return vehicle ? vehicle->getComponent<AudioSource>() : nullptr;
}

void HudCameraScript::playHorn() {
  if (AudioSource* s = mAudioSource2.get()) s->playOneShot(hornClip);
}

void HudCameraScript::stopHorn() {
  if (AudioSource* s = mAudioSource.get()) s->stop();
}

void HudCameraScript::playCrashSound() {
  if (AudioSource* s = mAudioSource.get()) s->playOneShot(crashSoundClip);
}

void HudCameraScript::playLightSound() {
  if (AudioSource* s = mAudioSource.get()) s->playOneShot(lightSoundClip);
}

// Puts the looping engine clip on the vehicle's source and plays the start clip in the same call,
// so the two overlap. Without an engine source neither is heard.
void HudCameraScript::playBusStart() {
  AudioSource* engine = vehicleSound();
  if (!engine) return;
  engine->setClip(busSoundClip);
  engine->loop = true;
  engine->play();
  if (AudioSource* s = mAudioSource.get()) s->playOneShot(busStartClip);
}

void HudCameraScript::playBusSound() {
  // Sets no clip and no loop of its own; it plays what the source already holds, normally what
  // playBusStart put there.
  if (AudioSource* engine = vehicleSound()) engine->play();
}

void HudCameraScript::stopBusSound() {
  if (AudioSource* engine = vehicleSound()) engine->stop();
}

// Members are registered under these strings, so renaming a member in C++ should leave its string
// alone wherever scene data or a handler refers to it.
DC_REGISTER(HudCameraScript, c) {
  c.field("HudCamera", &HudCameraScript::HudCamera)
      .field("hornButton", &HudCameraScript::hornButton)
      .field("lightButton", &HudCameraScript::lightButton)
      .field("cameraButton", &HudCameraScript::cameraButton)
      .field("startButtonHelp", &HudCameraScript::startButtonHelp)
      .field("startButton", &HudCameraScript::startButton)
      .field("raceButton", &HudCameraScript::raceButton)
      .field("breakButton", &HudCameraScript::breakButton)
      .field("gearButton", &HudCameraScript::gearButton)
      .field("insideView", &HudCameraScript::insideView)
      .field("outsideView", &HudCameraScript::outsideView)
      .field("hudObj", &HudCameraScript::hudObj)
      .field("direction", &HudCameraScript::direction)
      .field("isPause", &HudCameraScript::isPause)
      .field("Truck", &HudCameraScript::Truck)
      .field("Truck_oil", &HudCameraScript::Truck_oil)
      .field("Truck_car", &HudCameraScript::Truck_car)
      .field("TruckLights1", &HudCameraScript::TruckLights1)
      .field("SelectedTruckLights", &HudCameraScript::SelectedTruckLights)
      .field("OutSideCamera", &HudCameraScript::OutSideCamera)
      .field("InSideCamera1", &HudCameraScript::InSideCamera1)
      .field("InSideCamera2", &HudCameraScript::InSideCamera2)
      .field("InSideCamera3", &HudCameraScript::InSideCamera3)
      .field("InSideCamera4", &HudCameraScript::InSideCamera4)
      .field("hornClip", &HudCameraScript::hornClip)
      .field("breakClip", &HudCameraScript::breakClip)
      .field("busStartClip", &HudCameraScript::busStartClip)
      .field("busSoundClip", &HudCameraScript::busSoundClip)
      .field("crashSoundClip", &HudCameraScript::crashSoundClip)
      .field("lightSoundClip", &HudCameraScript::lightSoundClip)
      .field("mAudioSource", &HudCameraScript::mAudioSource)
      .field("mAudioSource2", &HudCameraScript::mAudioSource2)
      .field("mAudioSource1", &HudCameraScript::mAudioSource1)
      .field("driveScript", &HudCameraScript::driveScript)
      .field("Oil", &HudCameraScript::Oil)
      .field("Car", &HudCameraScript::Car)
      .field("race1", &HudCameraScript::race1)
      .field("race", &HudCameraScript::race)
      .field("break1", &HudCameraScript::break1)
      .field("Break", &HudCameraScript::Break)
      .field("gear1", &HudCameraScript::gear1)
      .field("gear2", &HudCameraScript::gear2)
      .field("gear3", &HudCameraScript::gear3)
      .field("engine1", &HudCameraScript::engine1)
      .method("playHorn", &HudCameraScript::playHorn)
      .method("stopHorn", &HudCameraScript::stopHorn)
      .method("playCrashSound", &HudCameraScript::playCrashSound)
      .method("playLightSound", &HudCameraScript::playLightSound)
      .method("playBusStart", &HudCameraScript::playBusStart)
      .method("playBusSound", &HudCameraScript::playBusSound)
      .method("stopBusSound", &HudCameraScript::stopBusSound)
      .method("playBreakSound", &HudCameraScript::playBreakSound)
      .method("startFunction", &HudCameraScript::startFunction);
}

}  // namespace dc
