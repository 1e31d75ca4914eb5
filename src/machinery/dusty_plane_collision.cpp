#include "machinery/dusty_plane_collision.h"

#include <string_view>

#include "platform/bodies/collider.h"
#include "platform/core/registration.h"
#include "state/career_task.h"

namespace dc {

namespace {
constexpr std::string_view kSweeperTag = "dust";  // the sweeper's cleaning collider
}

int DustyPlaneCollision::counter = 0;

// Every patch resets the shared count, so a scene starts all its patches together.
void DustyPlaneCollision::start() { counter = 0; }

void DustyPlaneCollision::onTriggerEnter(Collider& other) {
  if (once || !other.gameObject().compareTag(kSweeperTag)) return;
  once = true;
  startCoroutine(remove());
  ++counter;
  if (counter == kTaskPatches) CareerTask::done = true;
}

Coroutine DustyPlaneCollision::remove() {
  co_await wait(kRemoveDelay);
  gameObject().setActive(false);
}

DC_REGISTER(DustyPlaneCollision, c) {
  c.staticField("counter", &DustyPlaneCollision::counter).field("once", &DustyPlaneCollision::once);
}

}  // namespace dc
