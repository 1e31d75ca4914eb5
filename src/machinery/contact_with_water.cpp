/*
 * Jet contact and particle hits both end in weaken(), which lowers the emission rate of the
 * particle system on this object.
 */
#include "machinery/contact_with_water.h"

#include <string_view>

#include "platform/bodies/collider.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

namespace {
constexpr std::string_view kWaterJetTag = "FireBrigadeWater";
}

void ContactWithWater::onTriggerStay(Collider& other) {
  // Called once per physics step, hence the fixed step time: at 0.02 s each step takes off 0.2,
  // which adds up to 10 per second.
  if (other.gameObject().compareTag(kWaterJetTag)) weaken(kJetWeakening * Time::fixedDeltaTime());
}

// Runs per hit and scales by frame time, so in a 0.02 s frame one hit takes off 0.002.
void ContactWithWater::OnParticleCollision(GameObject*) { weaken(kParticleWeakening * Time::deltaTime()); }

void ContactWithWater::weaken(float amount) {
  // Overwrites the field on each contact, so a reference set in the scene has no effect here.
  fire = getComponent<ParticleSystem>();
  if (ParticleSystem* p = fire.get()) p->emissionRate -= amount;
}

DC_REGISTER(ContactWithWater, c) {
  c.field("fire", &ContactWithWater::fire)
      .field("emissionrate", &ContactWithWater::emissionrate)
      .method("OnParticleCollision", &ContactWithWater::OnParticleCollision);
}

}  // namespace dc
