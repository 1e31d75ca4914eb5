#pragma once
// Crash feedback: a collision with a building or a barrier vibrates the
// device and plays the crash sound on the 2D camera.
#include "platform/core/component.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"

namespace dc {

class CrashSound : public Component {
 public:
  Ref<Camera> Main2dCamera;
  AudioClipRef Crashsound;

  void onCollisionEnter(const Collision& c) override;
};

}  // namespace dc
