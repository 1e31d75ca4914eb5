/*
 * Chooses the driven vehicle and the first shown stop on its list each late update, and hands the
 * pair to the route, arrow, beacon and minimap. `lateUpdate` compares the pair with the one last
 * handed out and calls `lead` only when it differs, so the route's target is not set again every
 * frame. The arrow's position does change every frame, so `carryArrow` runs apart from that check.
 * Each of the four outputs may be absent and is then skipped.
 */
#include "navigation/objective_guide.h"

#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

// A stop with no target never counts, even while its `when` object is shown.
bool GuideStop::shown() const {
  const GameObject* t = target.get();
  const GameObject* w = when.get() ? when.get() : t;
  return t && w && w->activeInHierarchy();
}

// The vehicle code picks both this object and the list in `stops`, so the two switches must cover
// the same codes. An unknown code gives null from both.
GameObject* ObjectiveGuide::vehicle() const {
  switch (GameConstants::vehicle) {
    case 0:
      return truck1.get();
    case 1:
      return truck2.get();
    case kHelicopter:
      return heli.get();
    default:
      return nullptr;
  }
}

const std::vector<GuideStop>* ObjectiveGuide::stops() const {
  switch (GameConstants::vehicle) {
    case 0:
      return &truck1Stops;
    case 1:
      return &truck2Stops;
    case kHelicopter:
      return &heliStops;
    default:
      return nullptr;
  }
}

// Late in the frame, after the level scripts and the machinery have shown
// and hidden this frame's objects.
void ObjectiveGuide::lateUpdate() {
  GameObject* from = vehicle();
  // An inactive vehicle counts as none, which also leaves the stop list unsearched and the
  // objective null.
  if (from && !from->activeInHierarchy()) from = nullptr;
  GameObject* to = nullptr;
  if (const std::vector<GuideStop>* list = from ? stops() : nullptr)
    for (const GuideStop& s : *list)
      if (s.shown()) {
        to = s.target.get();
        break;
      }
  // `leading_` forces the first call through: with no vehicle and no stop both comparisons would
  // already match null, and the outputs would never be told to hide.
  if (!leading_ || to != objective_.get() || from != from_.get()) lead(from, to);
  if (from && to) carryArrow(*from);
}

void ObjectiveGuide::lead(GameObject* from, GameObject* to) {
  leading_ = true;
  objective_ = to;
  from_ = from;
  const bool onRoads = from && to && GameConstants::vehicle != kHelicopter;
  if (mapPathCreator* r = route.get()) {
    if (onRoads) {
      // The start is written before the target, so `SetTarget` finds the new vehicle in place
      // rather than the previous one.
      r->StartTransform = from;
      r->SetTarget(to);
    } else {
      r->StartCalculation(false);
      r->EnablePathLine(false);
    }
  }
  if (Arrow* a = arrow.get()) {
    a->target = to;
    a->gameObject().setActive(from && to);
  }
  // A target without a vehicle to lead from is not shown.
  GameObject* shown = from ? to : nullptr;
  if (ObjectiveBeacon* b = beacon.get()) {
    b->target = shown;
    b->viewer = from;
  }
  if (MinimapCompass* m = minimap.get()) m->objective = shown;
}

// Reads the heading the arrow already has; turning it is left to the arrow's own update.
void ObjectiveGuide::carryArrow(const GameObject& from) {
  Arrow* a = arrow.get();
  if (!a) return;
  GameObject& g = a->gameObject();
  g.setPosition(from.position() + Vec3(0, arrowHeight, 0));
  // Drawn as a line, the arrow is a flat arrowhead along its heading that
  // turns its face to the camera.
  if (LineRenderer* line = g.getComponent<LineRenderer>()) {
    const Vec3 heading = g.forward();
    line->positions.resize(2);
    // The arrowhead is split around the carried position: a length of 4 reaches 1.6 metres back
    // and 2.4 ahead, narrowing from 2.8 wide to a point.
    line->positions[0] = g.position() - heading * (arrowLength * 0.4f);
    line->positions[1] = g.position() + heading * (arrowLength * 0.6f);
    line->startWidth = arrowLength * 0.7f;
    line->endWidth = 0;
  }
}

DC_REGISTER(ObjectiveGuide, c) {
  c.field("route", &ObjectiveGuide::route)
      .field("arrow", &ObjectiveGuide::arrow)
      .field("arrowHeight", &ObjectiveGuide::arrowHeight)
      .field("arrowLength", &ObjectiveGuide::arrowLength)
      .field("beacon", &ObjectiveGuide::beacon)
      .field("minimap", &ObjectiveGuide::minimap)
      .field("truck1", &ObjectiveGuide::truck1)
      .field("truck2", &ObjectiveGuide::truck2)
      .field("heli", &ObjectiveGuide::heli)
      .field("truck1Stops", &ObjectiveGuide::truck1Stops)
      .field("truck2Stops", &ObjectiveGuide::truck2Stops)
      .field("heliStops", &ObjectiveGuide::heliStops);
}

}  // namespace dc
