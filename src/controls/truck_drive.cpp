/*
 * Supplies the steps of driving a truck on wheel colliders. setUpDrive has to run first, because
 * the steering, torque and speed steps work on the collider lists it fills. Input steps write
 * `power`, `steer` and `brake`, and the torque steps pass these on to the wheels. readWheelSpeed
 * brings the resulting rpm back as `busSpeed`, which sets the engine's pitch and the spin of the
 * visible wheels. The brake steps also choose `CenterOfMass`, which reaches the body when
 * applyCenterOfMass runs.
 */
#include "controls/truck_drive.h"

#include <string_view>

#include "controls/editor_platform.h"
#include "platform/bodies/collider.h"
#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/services/application.h"
#include "platform/services/input.h"
#include "state/scene_ids.h"

namespace dc {

namespace {

constexpr std::string_view kHudCamera = "Hud Camera";
constexpr std::string_view kHardleTag = "Hardle";
constexpr std::string_view kBuildingsTag = "buildings";
constexpr std::string_view kUnderPassTag = "UnderPass";
constexpr std::string_view kOverHeadTag = "overHead";
constexpr float kOverHeadPower = 5;  // added to the engine power inside an overhead zone
constexpr float kFrontBrakeShare = 0.5f;
constexpr float kPitchRpm = 200;  // rpm that doubles the engine's pitch
constexpr float kSpinPerRpm = 6;  // degrees a second per rpm

}  // namespace

void TruckDrive::setUpDrive() {
  body_ = getComponent<Rigidbody>();
  engineSound_ = getComponent<AudioSource>();
  front_ = collidersOf(frontWheels);
  driven_ = collidersOf(powerWheels);
  all_ = collidersOf(wheels);

  CenterOfMass = centerOfMass_;
  Platform = controls::runningPlatform();
  hudCameraObj = GameObject::find(kHudCamera);
  for (const auto& w : front_)
    if (WheelCollider* c = w.get()) c->setSteerAngle(0);
}

// Keeps a null entry for an object that is gone or has no wheel collider, so an index here matches
// the index in the source list. readWheelSpeed relies on that, and each loop over these lists
// tests for null.
std::vector<Ref<WheelCollider>> TruckDrive::collidersOf(const std::vector<Ref<GameObject>>& objects) {
  std::vector<Ref<WheelCollider>> out;
  out.reserve(objects.size());
  for (const auto& o : objects) {
    const GameObject* g = o.get();
    out.emplace_back(g ? g->getComponent<WheelCollider>() : nullptr);
  }
  return out;
}

// Falls back to a fresh lookup when the cached reference is empty, so braking and pausing also
// work before setUpDrive has run.
Rigidbody* TruckDrive::body() const {
  if (Rigidbody* b = body_.get()) return b;
  return getComponent<Rigidbody>();
}

// ---- operations ---------------------------------------------------------------------

void TruckDrive::applyBreak() {
  const Rigidbody* rb = body();
  if (!rb) return;
  // The torque grows with the mass: 2000 of mass and a brakeValue of 5 give 10000. It is only
  // stored here; applyBrakeTorques puts it on the wheels. Without a body, both the brake and the
  // lights stay as they were.
  brake = rb->mass() * brakeValue;
  if (GameObject* lights = tailLights.get()) lights->setActive(true);
}

void TruckDrive::releaseBreak() {
  brake = 0;
  if (GameObject* lights = tailLights.get()) lights->setActive(false);
}

void TruckDrive::pauseTruck() {
  // Forces do not move a kinematic body, so wheel torque no longer drives the truck.
  if (Rigidbody* rb = body()) rb->setIsKinematic(true);
}

// Looks the component up on the wheel object instead of using the cached list, so it does not
// depend on setUpDrive. The result is null for a bad index or a wheel without a collider.
WheelCollider* TruckDrive::GetCollider(int n) {
  const GameObject* w = getWheel(n);
  return w ? w->getComponent<WheelCollider>() : nullptr;
}

GameObject* TruckDrive::getWheel(int n) {
  // The sign is tested before the cast to an unsigned type. With six wheels, 0 to 5 are valid,
  // while -1 and 6 give null.
  return n >= 0 && static_cast<std::size_t>(n) < wheels.size() ? wheels[static_cast<std::size_t>(n)].get() : nullptr;
}

GameObject* TruckDrive::getVisibleWheel(int n) {
  return n >= 0 && static_cast<std::size_t>(n) < visibleWheels.size() ? visibleWheels[static_cast<std::size_t>(n)].get()
                                                                      : nullptr;
}

// ---- the frame ----------------------------------------------------------------------

void TruckDrive::applyCenterOfMass() {
  if (Rigidbody* rb = body()) rb->setCenterOfMass(CenterOfMass);
}

// engineStart scales the result, so 0 means no drive whatever the pedal does. An accelerator of -1
// with 50 of engine power and engineStart 1 gives -50, which is reverse.
void TruckDrive::computePower() { power = accelerator * enginePower * engineStart; }

void TruckDrive::readEditorInput() {
  // Overwrites `power` without using the accelerator or engineStart, so whichever of this and
  // computePower runs last decides the value.
  power = Input::getAxis("Vertical") * enginePower;
  steer = Input::getAxis("Horizontal") * maxSteer;
  // Each call either applies or releases the brake, so a brake set elsewhere is dropped here
  // unless Space is held.
  if (Input::getKey(ids::key::Space))
    applyBreak();
  else
    releaseBreak();
}

void TruckDrive::steerFrontWheels() {
  for (const auto& w : front_)
    if (WheelCollider* c = w.get()) c->setSteerAngle(steer);
}

void TruckDrive::setBrakeTorque(const std::vector<Ref<WheelCollider>>& colliders, float torque) {
  for (const auto& w : colliders)
    if (WheelCollider* c = w.get()) c->setBrakeTorque(torque);
}

void TruckDrive::setMotorTorque(const std::vector<Ref<WheelCollider>>& colliders, float torque) {
  for (const auto& w : colliders)
    if (WheelCollider* c = w.get()) c->setMotorTorque(torque);
}

void TruckDrive::applyBrakeTorques() {
  CenterOfMass = centerOfMass_brake;
  // A brake of 10000 puts 5000 on the front wheels and 10000 on the driven ones. The driven wheels
  // come second, so a wheel in both lists ends with the full torque.
  setBrakeTorque(front_, brake * kFrontBrakeShare);
  setBrakeTorque(driven_, brake);
}

void TruckDrive::releaseBrakeTorques() {
  CenterOfMass = centerOfMass_;
  setBrakeTorque(front_, 0);
  // Clears the brake on every listed wheel, not just the driven ones, before the motor torque goes
  // on.
  setBrakeTorque(all_, 0);
  setMotorTorque(driven_, power);
}

void TruckDrive::readWheelSpeed() {
  // The second wheel stands for the whole truck. With fewer than two wheels, or no collider on
  // that one, busSpeed keeps its last value.
  if (all_.size() < 2) return;
  if (const WheelCollider* reference = all_[1].get()) busSpeed = reference->rpm();
}

void TruckDrive::setEnginePitch() {
  AudioSource* sound = engineSound_.get();
  if (!sound) return;
  // Standing still gives a pitch of 1, and 100 rpm gives 1.5.
  sound->setPitch(busSpeed / kPitchRpm + 1);
}

// Replaces the whole local rotation, so spin built up on the same object by spinVisibleWheel is
// lost.
void TruckDrive::turnVisibleWheel(GameObject& wheel) const { wheel.setLocalEulerAngles(Vec3(0, steer, 0)); }

void TruckDrive::spinVisibleWheel(GameObject& wheel, float dt) const {
  // One rpm is 360 degrees in 60 seconds, hence 6 a second: 100 rpm over a 0.02 second frame turns
  // the wheel 12 degrees, added to its current rotation about its own x axis.
  const float degrees = busSpeed * kSpinPerRpm * dt;
  wheel.setLocalRotation(wheel.localRotation() * glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0)));
}

// ---- contacts -----------------------------------------------------------------------

void TruckDrive::onCollisionEnter(const Collision& collision) {
  const GameObject* other = collision.gameObject.get();
  if (!other) return;
  if (other->compareTag(kHardleTag) || other->compareTag(kBuildingsTag)) {
    Application::vibrate();
    const Camera* camera = Main2dCamera.get();
    // A missing camera or audio source drops the sound only; the vibration has already been
    // requested.
    AudioSource* speaker = camera ? camera->getComponent<AudioSource>() : nullptr;
    if (speaker) speaker->playOneShot(Crashsound);
  } else if (other->compareTag(kUnderPassTag)) {
    Log::write("Underpass detected");
  }
}

void TruckDrive::onTriggerEnter(Collider& other) {
  // Enter and exit must stay paired, since the boost is added and subtracted rather than restored
  // from a saved value. Two overlapping zones take 50 to 60, and leaving both brings it back to
  // 50. `power` changes when it is next computed.
  if (other.gameObject().compareTag(kOverHeadTag)) enginePower += kOverHeadPower;
}

void TruckDrive::onTriggerExit(Collider& other) {
  const GameObject& g = other.gameObject();
  if (g.compareTag(kOverHeadTag))
    enginePower -= kOverHeadPower;
  else if (g.compareTag(kUnderPassTag))
    Log::write("UnderPass OnTriggerExit");
}

DC_REGISTER(TruckDrive, c) {
  c.field("frontWheels", &TruckDrive::frontWheels)
      .field("powerWheels", &TruckDrive::powerWheels)
      .field("wheels", &TruckDrive::wheels)
      .field("visibleWheels", &TruckDrive::visibleWheels)
      .field("tailLights", &TruckDrive::tailLights)
      .field("reverseLights", &TruckDrive::reverseLights)
      .field("enginePower", &TruckDrive::enginePower, physics_limits::kSignedTorque)
      .field("engineStart", &TruckDrive::engineStart)
      .field("power", &TruckDrive::power)
      .field("brake", &TruckDrive::brake)
      .field("brakeValue", &TruckDrive::brakeValue)
      .field("steer", &TruckDrive::steer)
      .field("maxSteer", &TruckDrive::maxSteer)
      .field("busSpeed", &TruckDrive::busSpeed)
      .field("raceOn", &TruckDrive::raceOn)
      .field("accelerator", &TruckDrive::accelerator)
      .field("divider", &TruckDrive::divider)
      .field("hudCameraObj", &TruckDrive::hudCameraObj)
      .field("Platform", &TruckDrive::Platform)
      .field("gameplay", &TruckDrive::gameplay)
      .field("centerOfMass_", &TruckDrive::centerOfMass_, physics_limits::kOffset)
      .field("centerOfMass_brake", &TruckDrive::centerOfMass_brake, physics_limits::kOffset)
      .field("CenterOfMass", &TruckDrive::CenterOfMass, physics_limits::kOffset)
      .field("Crashsound", &TruckDrive::Crashsound)
      .field("Main2dCamera", &TruckDrive::Main2dCamera)
      .method("applyBreak", &TruckDrive::applyBreak)
      .method("releaseBreak", &TruckDrive::releaseBreak)
      .method("pauseTruck", &TruckDrive::pauseTruck)
      .method("GetCollider", &TruckDrive::GetCollider)
      .method("getWheel", &TruckDrive::getWheel)
      .method("getVisibleWheel", &TruckDrive::getVisibleWheel);
}

}  // namespace dc
