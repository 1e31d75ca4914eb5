#include "machinery/bucket_loader.h"

#include <algorithm>
#include <limits>

#include "machinery/bucket.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace dc {

void BucketLoader::onTriggerEnter(Collider& other) {
  Bucket* b = other.gameObject().getComponent<Bucket>();
  if (!b) return;
  const Ref<Bucket> ref(b);
  if (std::find(inReach_.begin(), inReach_.end(), ref) == inReach_.end()) inReach_.push_back(ref);
}

void BucketLoader::onTriggerExit(Collider& other) {
  const Ref<Bucket> ref(other.gameObject().getComponent<Bucket>());
  std::erase(inReach_, ref);
}

// Buckets hidden since they entered left without an exit: only live ones count.
Bucket* BucketLoader::nearestInReach() const {
  const GameObject* h = hopper.get();
  if (!h) return nullptr;
  Bucket* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<Bucket>& ref : inReach_) {
    Bucket* b = ref.get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    const float d = glm::distance(b->gameObject().position(), h->position());
    if (d < bestDistance) {
      bestDistance = d;
      best = b;
    }
  }
  return best;
}

void BucketLoader::Lift() {
  if (lifting_) return;
  Bucket* b = nearestInReach();
  if (!b) return;
  lifting_ = true;
  startCoroutine(carry(Ref<GameObject>(&b->gameObject())));
}

Coroutine BucketLoader::carry(Ref<GameObject> bucket) {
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
    const float k = liftTime > 0 ? std::min(t / liftTime, 1.0f) : 1.0f;
    b->setPosition(glm::mix(from, h->position(), k * k * (3 - 2 * k)));
  }
  co_await wait(holdTime);
  if (GameObject* b = bucket.get()) {
    b->setLocalPosition(restPosition);
    b->setActive(false);
  }
  lifting_ = false;
}

DC_REGISTER(BucketLoader, c) {
  c.field("hopper", &BucketLoader::hopper)
      .field("liftTime", &BucketLoader::liftTime)
      .field("holdTime", &BucketLoader::holdTime)
      .method("Lift", &BucketLoader::Lift);
}

}  // namespace dc
