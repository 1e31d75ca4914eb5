#pragma once
// The HUD of the tanker-type trucks. It ray-casts every touch against its
// picture buttons (race pedal, brake pedal, gear lever, horn) and turns them
// into throttle, brake and gear commands for the truck's drive script; it
// owns the horn, crash, light and engine sounds.
#include <string>

#include "controls/drive_script_oil_t_anker.h"
#include "platform/bodies/raycast_hit.h"
#include "platform/core/component.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"

namespace dc {

class HudCameraScript : public Component {
 public:
  Ref<Camera> HudCamera;
  Ref<GameObject> hornButton;
  Ref<GameObject> lightButton;   // not used here
  Ref<GameObject> cameraButton;  // not used here
  Ref<GameObject> startButtonHelp;
  Ref<GameObject> startButton;
  Ref<GameObject> raceButton;
  Ref<GameObject> breakButton;
  Ref<GameObject> gearButton;
  Ref<GameObject> insideView, outsideView, hudObj;  // not used
  float direction = 0;                              // selected gear: 0 neutral, 1 forward, -1 reverse
  bool isPause = false;                             // blocks the mouse-button handling
  Ref<GameObject> Truck;                            // this scene's vehicle; chosen by level at start
  Ref<GameObject> Truck_oil;                        // the vehicle of levels 1, 3 and 10
  Ref<GameObject> Truck_car;                        // the vehicle of levels 4, 6 and 8
  Ref<GameObject> TruckLights1;                     // not used
  Ref<GameObject> SelectedTruckLights;
  Ref<GameObject> OutSideCamera, InSideCamera1, InSideCamera2, InSideCamera3, InSideCamera4;  // not used here
  AudioClipRef hornClip;
  AudioClipRef breakClip;  // not used
  AudioClipRef busStartClip;
  AudioClipRef busSoundClip;
  AudioClipRef crashSoundClip;
  AudioClipRef lightSoundClip;
  Ref<AudioSource> mAudioSource;
  Ref<AudioSource> mAudioSource2;
  Ref<AudioSource> mAudioSource1;  // not used
  Ref<DriveScript_OilTAnker> driveScript;
  Ref<DriveScript_OilTAnker> Oil;
  Ref<DriveScript_OilTAnker> Car;
  RaycastHit hit;                   // scratch: the last button hit
  Ray myRay;                        // scratch: the mouse ray
  Ray ray;                          // scratch: the touch ray
  std::string race1, race;          // race pedal pressed / released
  std::string break1, Break;        // brake pedal pressed / released
  std::string gear1, gear2, gear3;  // gear lever at forward, neutral, reverse
  std::string engine1;              // not used

  void start() override;
  void update() override;

  void playHorn();
  void stopHorn();
  void playCrashSound();
  void playLightSound();
  void playBusStart();
  void playBusSound();
  void stopBusSound();
  void playBreakSound() {}
  void startFunction() {}

 private:
  void chooseVehicle();
  void trackTouches();
  void trackMouse();
  void touchBegan(const GameObject* button);
  void touchEnded(const GameObject* button);
  void stepGear();
  AudioSource* vehicleSound() const;
};

}  // namespace dc
