#pragma once
// The garbage truck's bucket-jack button: the jack moves while the button is
// held and stays where it is when it is let go.
#include "platform/core/component.h"

namespace dc {

class GameUi : public Component {
 public:
  Ref<GameObject> BucketAnimation;  // carries the animation with "BucketJackAnimation"
  Ref<GameObject> BucketSound;      // kept for the scene; the sound is found by tag

  void PointerDown();
  void PointerUp();
};

}  // namespace dc
