#pragma once
// What the trucks' own drive scripts share: the wheel lists, the engine and
// brake state, the crash feedback and the overhead zones. The scripts drive
// the wheel colliders directly: motor torque on the driven wheels, brake
// torque on all wheels, steering on the front wheels, and a centre of mass
// that moves to a second position while braking.
//
// Abstract: a scene holds a DriveScript or a DriveScript_OilTAnker.
#include <vector>

#include "platform/bodies/raycast_hit.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"

namespace dc {

class Rigidbody;
class WheelCollider;

class TruckDrive : public Component {
 public:
  std::vector<Ref<GameObject>> frontWheels;    // steered; each has a wheel collider
  std::vector<Ref<GameObject>> powerWheels;    // driven: motor torque and full brake torque
  std::vector<Ref<GameObject>> wheels;         // every wheel collider; [1] is the speed reference
  std::vector<Ref<GameObject>> visibleWheels;  // rendered wheels that spin
  Ref<GameObject> tailLights;                  // shown while braking
  Ref<GameObject> reverseLights;               // kept for the scene; not used
  float enginePower = 30;                      // motor torque at full throttle
  float engineStart = 0;                       // 1 engine on, 0 off; multiplies the throttle
  float power = 0;                             // motor torque applied this frame
  float brake = 0;                             // brake torque; above 0 while braking
  float brakeValue = 0.05f;                    // brake torque per kilogram of the body
  float steer = 0;                             // front wheel angle, degrees
  float maxSteer = 25;                         // angle at full keyboard input
  float busSpeed = 0;                          // rpm of wheels[1]
  bool raceOn = false;                         // written by the HUD; not read here
  float accelerator = 0;                       // throttle from the HUD: 1, -1 or 0
  float divider = 10;                          // the tanker steering wheel divides its turn by this
  RaycastHit hit;                              // scratch
  Ray myRay;                                   // scratch
  Ref<GameObject> hudCameraObj;                // "Hud Camera", found at start
  int Platform = 0;                            // the running platform (controls/editor_platform.h)
  Ref<GameObject> gameplay;                    // kept for the scene; not used
  Vec3 centerOfMass_{0};                       // centre of mass while rolling (body space)
  Vec3 centerOfMass_brake{0};                  // centre of mass while braking
  Vec3 CenterOfMass{0};                        // the one to set next frame
  AudioClipRef Crashsound;                     // played on a hard collision
  Ref<Camera> Main2dCamera;                    // its audio source plays Crashsound

  // Each frame: the scripts differ in what they do with trailer and
  // visible wheels.
  void update() override = 0;

  void applyBreak();
  void releaseBreak();
  // Freezes the vehicle in place (its body becomes kinematic); the drive
  // computation goes on.
  void pauseTruck();

  WheelCollider* GetCollider(int n);
  GameObject* getWheel(int n);
  GameObject* getVisibleWheel(int n);

  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 protected:
  // Set-up shared by both scripts: centre of mass, platform, HUD camera,
  // front wheels straight. Caches the wheel colliders of the lists.
  void setUpDrive();

  // The steps of a frame, in the order the scripts run them.
  void applyCenterOfMass();
  void computePower();
  void readEditorInput();  // desktop editor only
  void steerFrontWheels();
  void applyBrakeTorques();    // while braking: front wheels half, driven wheels full
  void releaseBrakeTorques();  // otherwise: no brake anywhere, motor torque on the driven wheels
  void readWheelSpeed();
  void setEnginePitch();
  void turnVisibleWheel(GameObject& wheel) const;
  void spinVisibleWheel(GameObject& wheel, float dt) const;

  static void setBrakeTorque(const std::vector<Ref<WheelCollider>>& colliders, float torque);
  static void setMotorTorque(const std::vector<Ref<WheelCollider>>& colliders, float torque);
  static std::vector<Ref<WheelCollider>> collidersOf(const std::vector<Ref<GameObject>>& objects);

  Rigidbody* body() const;

  Ref<Rigidbody> body_;
  Ref<AudioSource> engineSound_;
  std::vector<Ref<WheelCollider>> front_, driven_, all_;
};

}  // namespace dc
