/*
 * Sets the scene up for one crane job in a single pass of start(): the vehicle, the old controls
 * and both models go off, then the model chosen by isdiggerCrane comes on and is passed to the
 * control script. An unset reference is skipped by the setActive() helper.
 */
#include "crane/crane_objective.h"

#include <string>

#include "crane/rotation_control_script.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
void setActive(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->setActive(on);
}
}  // namespace

void CraneObjective::start() {
  setActive(snowTruck, false);
  setActive(oldControls, false);
  setActive(craneControls, true);
  setActive(digger, false);
  setActive(lifter, false);

  const Ref<GameObject>& model = isdiggerCrane ? digger : lifter;
  GameObject* m = model.get();
  if (!m) return;
  m->setActive(true);
  Log::write("registring Crane instance id:" + std::to_string(m->handle().index));
  // The model goes into its slot before SelectDigger() runs, so the slot is already filled when
  // the selection is made.
  RotationControlScript* controls = rcs.get();
  if (!controls) return;
  (isdiggerCrane ? controls->digger : controls->lifter) = m;
  controls->SelectDigger(isdiggerCrane);
}

DC_REGISTER(CraneObjective, c) {
  c.base<LevelObject>()
      .field("snowTruck", &CraneObjective::snowTruck)
      .field("rcs", &CraneObjective::rcs)
      .field("isdiggerCrane", &CraneObjective::isdiggerCrane)
      .field("digger", &CraneObjective::digger)
      .field("lifter", &CraneObjective::lifter)
      .field("oldControls", &CraneObjective::oldControls)
      .field("craneControls", &CraneObjective::craneControls);
}

}  // namespace dc
