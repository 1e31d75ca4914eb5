/*
 * In career mode, contact with water or traffic starts a coroutine that waits and then raises the
 * crash with its cause. The solid collision path is latched by `once`; the trigger path neither
 * reads nor sets it.
 */
#include "controls/truck_damage.h"

#include <string_view>

#include "platform/bodies/collider.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

namespace {

constexpr std::string_view kWaterTag = "Water";
constexpr std::string_view kTrafficCarTag = "TrafficCar";

bool inCareer() { return GameConstants::gameMode == ids::mode::Career; }

}  // namespace

Coroutine TruckDamage::crash(FailReason why) {
  // `why` is passed by value, so the coroutine keeps its own copy across the wait.
  co_await wait(kCrashDelay);
  GameConstants::raiseCrash(why);
}

// Water and traffic volumes start a crash every time they are entered.
void TruckDamage::onTriggerEnter(Collider& other) {
  if (!inCareer()) return;
  const GameObject& g = other.gameObject();
  if (g.compareTag(kWaterTag))
    startCoroutine(crash(FailReason::water));
  else if (g.compareTag(kTrafficCarTag))
    startCoroutine(crash(FailReason::trafficHit));
}

// A traffic car hit counts once per vehicle.
void TruckDamage::onCollisionEnter(const Collision& collision) {
  const GameObject* other = collision.gameObject.get();
  if (!other || !other->compareTag(kTrafficCarTag) || !inCareer() || once) return;
  // Set after the career test, so a hit in another mode does not use it up.
  once = true;
  startCoroutine(crash(FailReason::trafficHit));
  Log::write("LEVEL FAIL TRAFFIC HIT");
}

DC_REGISTER(TruckDamage, c) { c.field("once", &TruckDamage::once); }

}  // namespace dc
