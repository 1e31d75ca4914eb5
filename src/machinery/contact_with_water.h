#pragma once
// A fire: while the helicopter's water jet ("FireBrigadeWater") is in its
// trigger, each physics step weakens the fire's particle emission; so does
// every particle that hits it. The rate has no lower bound and nothing reads
// it, so a fire put out reports no progress.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace dc {

class ContactWithWater : public Component {
 public:
  static constexpr float kJetWeakening = 10;         // emission lost per second of jet contact
  static constexpr float kParticleWeakening = 0.1f;  // per second of frame time, per particle hit

  Ref<ParticleSystem> fire;  // its own particle system, looked up on each contact
  float emissionrate = 0;    // kept for the scene; not used

  void onTriggerStay(Collider& other) override;
  // A particle of `other` hit the fire.
  void OnParticleCollision(GameObject* other);

 private:
  void weaken(float amount);
};

}  // namespace dc
