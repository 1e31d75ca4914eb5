/*
 * Chooses a bucket by tag and distance, then moves it in a coroutine spread over many frames.
 * Lift() sets lifting_, which makes further presses do nothing until carry() clears it on either
 * of its two ways out. carry() keeps the bucket as a Ref and looks it up again after each wait,
 * because the object may be gone by then.
 */
#include "machinery/bucket_loader.h"

#include <algorithm>

#include "machinery/bucket.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

GameObject* BucketLoader::nearestInReach() const {
  const GameObject* h = hopper.get();
  if (!h) return nullptr;
  GameObject* best = nullptr;
  // Starting from reach makes it the limit: with reach 8, a bucket at 9 is passed over, one at 6
  // becomes the best, and a later one at 7 no longer qualifies. A bucket exactly at reach still
  // counts, and on a tie the later one found wins.
  float bestDistance = reach;
  for (GameObject* g : GameObject::findGameObjectsWithTag(kBucketTag)) {
    if (!g->activeInHierarchy() || !g->getComponent<Bucket>()) continue;
    const float d = glm::distance(g->position(), h->position());
    if (d <= bestDistance) {
      bestDistance = d;
      best = g;
    }
  }
  return best;
}

void BucketLoader::Lift() {
  if (lifting_) return;
  GameObject* bucket = nearestInReach();
  if (!bucket) return;
  lifting_ = true;
  if (GameObject* shown = cutScene.get(); shown && !cutSceneShown_) {
    cutSceneShown_ = true;
    shown->setActive(true);
  }
  startCoroutine(carry(Ref<GameObject>(bucket)));
}

// Eased from where it stands to the hopper, on game time, so a pause holds it.
Coroutine BucketLoader::carry(Ref<GameObject> bucket) {
  // Two starting points are kept: the local one to put the bucket back relative to its parent, and
  // the world one for the glide, which ends at the hopper's world position.
  const Vec3 restPosition = bucket.get()->localPosition();
  const Vec3 from = bucket.get()->position();
  for (float t = 0; t < liftTime;) {
    co_await nextFrame();
    t += Time::deltaTime();
    GameObject* b = bucket.get();
    const GameObject* h = hopper.get();
    if (!b || !h) {
      lifting_ = false;
      co_return;
    }
    // Capped at 1 so that a long last frame cannot carry the bucket past the hopper.
    const float k = std::min(t / liftTime, 1.0f);
    // Slow at both ends: with liftTime 2 and t 0.5, k is 0.25 and the bucket has covered about
    // 0.16 of the way. The hopper's position is read each frame, so a moving hopper is followed.
    b->setPosition(glm::mix(from, h->position(), k * k * (3 - 2 * k)));
  }
  co_await wait(holdTime);
  if (GameObject* b = bucket.get()) {
    b->setLocalPosition(restPosition);
  }
  lifting_ = false;
}

DC_REGISTER(BucketLoader, c) {
  c.field("hopper", &BucketLoader::hopper)
      .field("cutScene", &BucketLoader::cutScene)
      .field("reach", &BucketLoader::reach, Limits::atLeast(0))
      .field("liftTime", &BucketLoader::liftTime, Limits::above(0))
      .field("holdTime", &BucketLoader::holdTime, Limits::atLeast(0))
      .method("Lift", &BucketLoader::Lift);
}

}  // namespace dc
