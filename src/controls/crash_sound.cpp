/*
 * Filters collisions by the other object's tag and answers a match with a vibration and a one-shot
 * sound; nothing is stored between collisions.
 */
#include "controls/crash_sound.h"

#include <string_view>

#include "platform/core/registration.h"
#include "platform/services/application.h"

namespace dc {

namespace {
constexpr std::string_view kBarrierTag = "Hardle";
constexpr std::string_view kBuildingTag = "buildings";
}  // namespace

void CrashSound::onCollisionEnter(const Collision& c) {
  const GameObject* other = c.gameObject.get();
  if (!other || !(other->compareTag(kBarrierTag) || other->compareTag(kBuildingTag))) return;
  Application::vibrate();
  // The device has already vibrated at this point, so a missing camera or audio source costs only
  // the sound.
  const Camera* cam = Main2dCamera.get();
  if (AudioSource* source = cam ? cam->getComponent<AudioSource>() : nullptr) source->playOneShot(Crashsound);
}

DC_REGISTER(CrashSound, c) {
  c.field("Main2dCamera", &CrashSound::Main2dCamera).field("Crashsound", &CrashSound::Crashsound);
}

}  // namespace dc
