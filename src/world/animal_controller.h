#pragma once
// On an animal: reads a stick, turns it into a speed, and brings the game's
// speed back up to full while it is active. It moves nothing. The stick's
// height is logged when it changes, not every frame it is held.
#include "platform/bodies/raycast_hit.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"

namespace dc {

class AnimalController : public Component {
 public:
  static constexpr float kSpeedRecovery = 0.03f;  // game-speed factor regained per frame
  static constexpr float kFall = 13;              // moveDirection.y lost per second

  Ref<GameObject> moveJoystickObject;  // carries the JoyStick read here
  float speed = 5;
  float finalSpeed = 0;  // the larger stick axis x speed
  float jumpSpeed = 10;  // declared, not used
  bool canJump = true;   // declared, not used
  Vec3 moveDirection{0};
  float radius = 5;  // declared, not used
  // Declared, not used.
  Ref<GameObject> AnimalObject;
  Vec3 velocity{0};
  int hitCount = 0;
  float distance = 0;
  bool chek = false;
  Ref<GameObject> stuff;
  Ref<AudioSource> mainAudioSource;
  RaycastHit hit;

  void update() override;

 private:
  Vec2 stick() const;  // (0, 0) while there is no live stick
  void logStick(float y);

  float loggedY_ = 0;  // the stick's height and which lines were due, last frame
  int loggedLines_ = 0;
};

}  // namespace dc
