/*
 * Picks the objective to mark and the vehicle viewing it late in each frame, then rewrites or
 * clears two line renderers to match. The choice has to come first, because `standing` and
 * `pillarShown` both read the `target` and `viewer` just written. Nothing else is remembered
 * between frames, so hiding is simply emptying the lines' points.
 */
#include "navigation/objective_beacon.h"

#include <cmath>

#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/vehicles/minimap_compass.h"

namespace dc {

namespace {
constexpr double kBobRadiansPerSecond = 3.14159265358979;  // one bob every two seconds
}  // namespace

bool ObjectiveBeacon::standing() const {
  const GameObject* t = target.get();
  return t && t->activeInHierarchy();
}

// With no viewer there is no distance to test, so the pillar shows whenever the beacon stands.
bool ObjectiveBeacon::pillarShown() const {
  if (!standing()) return false;
  const GameObject* v = viewer.get();
  if (!v) return true;
  const Vec3 d = v->position() - target.get()->position();
  // Squares are compared to spare a root. With `clearWithin` 25, an offset of 15 and 20 metres
  // gives 225 + 400 = 625, which is not greater than 625, so the pillar is still hidden at exactly
  // 25 metres.
  return d.x * d.x + d.z * d.z > clearWithin * clearWithin;
}

GameObject* ObjectiveBeacon::firstDue() const {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    GameObject* c = candidates[i].get();
    if (!c) continue;
    // `dueWhen` may be shorter than `candidates`; the index is checked before the read, and a gap
    // falls back to the candidate's own active flag.
    const GameObject* flag = i < dueWhen.size() && dueWhen[i].get() ? dueWhen[i].get() : c;
    if (flag->activeInHierarchy()) return c;
  }
  return nullptr;
}

void ObjectiveBeacon::hide() {
  if (LineRenderer* p = pillar.get()) p->positions.clear();
  if (LineRenderer* p = pointer.get()) p->positions.clear();
}

void ObjectiveBeacon::lateUpdate() {
  // A non-empty list overwrites `target` every frame, with null when nothing is due, so a target
  // set from elsewhere lasts only while the list is empty.
  if (!candidates.empty()) target = firstDue();
  if (!viewers.empty()) viewer = MinimapCompass::firstActive(viewers);
  if (!standing()) {
    hide();
    return;
  }
  const Vec3 base = target.get()->position();
  if (LineRenderer* p = pillar.get()) {
    if (pillarShown())
      p->setSegment(base, base + Vec3(0, pillarHeight, 0), pillarWidth, pillarWidth * 0.5f);
    else
      p->positions.clear();
  }
  if (LineRenderer* p = pointer.get()) {
    // With `bob` 0.6 the lift is +0.6 at 0.5 seconds and -0.6 at 1.5, so a `pointerHeight` of 6
    // moves the tip between 6.6 and 5.4 metres.
    const float lift = bob * static_cast<float>(std::sin(Time::time() * kBobRadiansPerSecond));
    const Vec3 tip = base + Vec3(0, pointerHeight + lift, 0);
    // Wide at the top, narrowing to the tip: an arrowhead pointing down.
    p->setSegment(tip + Vec3(0, pointerSize, 0), tip, pointerSize, 0);
  }
}

DC_REGISTER(ObjectiveBeacon, c) {
  c.field("target", &ObjectiveBeacon::target)
      .field("candidates", &ObjectiveBeacon::candidates)
      .field("dueWhen", &ObjectiveBeacon::dueWhen)
      .field("viewer", &ObjectiveBeacon::viewer)
      .field("viewers", &ObjectiveBeacon::viewers)
      .field("clearWithin", &ObjectiveBeacon::clearWithin)
      .field("pillar", &ObjectiveBeacon::pillar)
      .field("pointer", &ObjectiveBeacon::pointer)
      .field("pillarHeight", &ObjectiveBeacon::pillarHeight)
      .field("pillarWidth", &ObjectiveBeacon::pillarWidth)
      .field("pointerHeight", &ObjectiveBeacon::pointerHeight)
      .field("pointerSize", &ObjectiveBeacon::pointerSize)
      .field("bob", &ObjectiveBeacon::bob);
}

}  // namespace dc
