/*
 * Plays the assigned horn source when the registered handler is called; without a source the call
 * does nothing.
 */
#include "controls/horn_sound_script.h"

#include "platform/core/registration.h"

namespace dc {

void HornSoundScript::hookHornSound() {
  if (AudioSource* s = hornSound.get()) s->play();
}

DC_REGISTER(HornSoundScript, c) {
  c.field("hornSound", &HornSoundScript::hornSound).method("hookHornSound", &HornSoundScript::hookHornSound);
}

}  // namespace dc
