#pragma once
// The horn button's handler.
#include "platform/core/component.h"
#include "platform/media/audio.h"

namespace dc {

class HornSoundScript : public Component {
 public:
  Ref<AudioSource> hornSound;

  void hookHornSound();
};

}  // namespace dc
