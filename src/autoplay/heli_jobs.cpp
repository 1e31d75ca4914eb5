/*
 * Carries a container to a drop zone by following each flight or button press with a wait for its
 * result on screen.
 */
#include "autoplay/heli_jobs.h"

#include "autoplay/heli_pilot.h"
#include "autoplay/screen.h"
#include "platform/core/game_object.h"

namespace dc::autoplay {

HeliJobs::HeliJobs(Screen& screen, driver::HeliPilot& pilot) : screen_(screen), pilot_(pilot) {}

void HeliJobs::flyToContainer(const std::string& path) {
  if (!screen_.shown(path)) screen_.stuck(path + " is not standing there");
  // flyTo only sets the goal and returns; the pilot's later ticks fly the leg, so the wait below
  // has to span it.
  pilot_.flyTo(screen_.get(path).position());
  screen_.waitFor([&] { return screen_.shown(kAttachButton); }, kFlightLimit, "the attach button over " + path);
}

void HeliJobs::attachContainer() {
  screen_.tap(kAttachButton);
  screen_.waitFor([&] { return screen_.shown(kHanging); }, 1, "the container hooked on");
}

void HeliJobs::flyToDropZone(const std::string& path) {
  screen_.waitFor([&] { return screen_.shown(path); }, 1, path + " to come out");
  // With the default settings the pilot settles 3 m over this position: a zone at y = 2 gives a
  // hover at y = 5.
  pilot_.flyTo(screen_.get(path).position());
  screen_.waitFor([&] { return screen_.shown(kDumpButton); }, kFlightLimit, "the dump button over " + path);
}

void HeliJobs::dropContainer(const std::string& path) {
  screen_.tap(kDumpButton);
  screen_.waitFor([&] { return screen_.shown(path + "/DroppedContainer"); }, 1, "the container set down in " + path);
}

// Order matters: the attach and drop steps tap at once, relying on the flight before them to have
// waited for their button.
void HeliJobs::deliver(const std::string& container, const std::string& zone) {
  flyToContainer(container);
  attachContainer();
  flyToDropZone(zone);
  dropContainer(zone);
}

}  // namespace dc::autoplay
