#pragma once
// The second garbage truck's hold-to-tip dump button: the body tips only
// while the button is held. The first press also plays the drop sound and
// lets the garbage fall, once for the life of the component.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"

namespace dc {

class DumpAnimation : public Component {
 public:
  static constexpr double kGarbageStartWait = 2;  // seconds of game time after the first press
  static constexpr double kGarbageFallWait = 3;   // then the particles stop

  Ref<AudioSource> garbageDropSound;
  Ref<GameObject> MainPartAnimation;  // the tipping body, with its tipping state
  Ref<GameObject> garbageParticles;
  bool garbageDroped = false;

  void PointerDown();
  void PointerUp();

 private:
  Coroutine dropGarbage();
};

}  // namespace dc
