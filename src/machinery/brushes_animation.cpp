/*
 * The trigger callbacks count the "road" colliders under the brushes, and that count decides when
 * the animation and the sound end. Enter and stay both call turn(), but stop() runs only on the
 * exit that brings the count to zero.
 */
#include "machinery/brushes_animation.h"

#include <string_view>

#include "platform/bodies/collider.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

namespace {
constexpr std::string_view kRoadTag = "road";

bool isRoad(const Collider& c) { return c.gameObject().compareTag(kRoadTag); }
}  // namespace

void BrushesAnimation::onTriggerEnter(Collider& other) {
  if (!isRoad(other)) return;
  ++roadsUnder_;
  turn();
}

void BrushesAnimation::onTriggerStay(Collider& other) {
  // Does not count: an enter has already raised roadsUnder_ for this collider, and counting again
  // here would keep the exits from ever reaching zero.
  if (isRoad(other)) turn();
}

void BrushesAnimation::onTriggerExit(Collider& other) {
  // The zero test keeps the count from going negative if an exit arrives after onDisable has
  // cleared it.
  if (!isRoad(other) || roadsUnder_ == 0) return;
  // Entering slab B while still on slab A makes the count 2; leaving A gives 1 and the brushes go
  // on, and leaving B gives 0 and stops them.
  if (--roadsUnder_ == 0) stop();
}

// Leaving the world drops contacts without exits: start counting afresh.
void BrushesAnimation::onDisable() { roadsUnder_ = 0; }

void BrushesAnimation::turn() {
  if (Animation* a = getComponent<Animation>()) a->play();
  if (GameObject* sound = CleaningSound.get()) sound->setActive(true);
}

void BrushesAnimation::stop() {
  if (Animation* a = getComponent<Animation>()) a->stop();
  if (GameObject* sound = CleaningSound.get()) sound->setActive(false);
  Log::write("stop");
}

DC_REGISTER(BrushesAnimation, c) { c.field("CleaningSound", &BrushesAnimation::CleaningSound); }

}  // namespace dc
