/*
 * Turns a hard collision of the helicopter in career mode into one delayed crash report, judging
 * the impact by a speed sampled in every physics step.
 */
#include "machinery/heli_damage.h"

#include "platform/bodies/rigidbody.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

void HeliDamage::start() { once = false; }

void HeliDamage::fixedUpdate() {
  const Rigidbody* body = getComponent<Rigidbody>();
  speedAtStep_ = body ? glm::length(body->velocity()) : 0;
}

void HeliDamage::onCollisionEnter(const Collision&) {
  if (!getComponent<Rigidbody>()) return;
  // The limit itself is no crash: 10 units a second returns here, 10.5 in career mode goes on.
  if (speedAtStep_ <= kCrashSpeed || GameConstants::gameMode != ids::mode::Career || once) return;
  once = true;
  if (GameObject* boom = explosionParticles.get()) boom->setActive(true);
  startCoroutine(crash());
}

Coroutine HeliDamage::crash() {
  co_await wait(kCrashDelay);
  GameConstants::raiseCrash(FailReason::heliCrash);
}

DC_REGISTER(HeliDamage, c) {
  c.field("explosionParticles", &HeliDamage::explosionParticles).field("once", &HeliDamage::once);
}

}  // namespace dc
