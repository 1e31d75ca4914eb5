/*
 * Computes a navigation path between two objects and draws it as two lines, one for the minimap
 * and one on the road. The public calls only set flags, targets and line states; the route itself
 * is made in update(), when routeDue() agrees. From there the corners go through Drawpath to
 * draw(), listeners are told, and the road line may be raised to the vehicle's height.
 */
#include "navigation/map_path_creator.h"

#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

namespace {
void setWidths(LineRenderer* line, float w) {
  if (!line) return;
  line->startWidth = w;
  line->endWidth = w;
}
// Room for the corners of any route through the town, taken once, so a
// longer route later does not grow the buffers in play.
constexpr std::size_t kReservedCorners = 128;
void reserve(LineRenderer* line) {
  if (line) line->positions.reserve(kReservedCorners);
}
void enableLine(LineRenderer* line, bool enable) {
  if (line) line->setEnabled(enable);
}
}  // namespace

void mapPathCreator::awake() {
  // The first creator to wake keeps the shared instance; later ones still work but do not replace
  // it.
  if (!instance) instance = this;
  Drawpath.clearCorners();
  Drawpath.corners.reserve(kReservedCorners);
  wayPoint.reserve(kReservedCorners);
  reserve(minimapLineRenderer.get());
  reserve(onRoadLineRenderer.get());
  setWidths(minimapLineRenderer.get(), width);
  setWidths(onRoadLineRenderer.get(), onRoadLineWidth);
}

void mapPathCreator::update() {
  if (!startCalculation) return;
  const GameObject* from = StartTransform.get();
  const GameObject* to = EndTransform.get();
  if (!from || !to || !routeDue(*from, *to)) return;
  // Cleared only once both ends exist and a route is being made, so a request made without a
  // target waits until there is one.
  routeNow_ = false;
  routedFrom_ = StartTransform;
  routedTo_ = EndTransform;
  routedToAt_ = to->position();
  // With an interval of 0.5, a route made at time 10 is next due at 10.5, unless one of the other
  // conditions in routeDue() comes first.
  nextRoute_ = Time::time() + repathInterval;
  // The path object is reused: its corners keep their storage frame to frame.
  Drawpath.clearCorners();
  NavMesh::calculatePath(from->position(), to->position(), AreaNumber, Drawpath);
  draw();
  raisePathEvent();
  // Runs after draw(), since it replaces the heights draw() gave the road line.
  if (showOnRoadLine) relevelRoadLine();
}

// With an interval: a new start or target, a moved target or the interval's end.
bool mapPathCreator::routeDue(const GameObject& from, const GameObject& to) const {
  // An interval of zero or less means a new route every frame.
  if (repathInterval <= 0 || routeNow_ || Time::time() >= nextRoute_) return true;
  // Compares the objects themselves, so swapping either end counts even if the new object stands
  // in the same place.
  if (routedFrom_.get() != &from || routedTo_.get() != &to) return true;
  const Vec3 moved = to.position() - routedToAt_;
  // Squared lengths are compared, which saves a square root.
  return glm::dot(moved, moved) > kTargetMoved * kTargetMoved;
}

// Both lines take the path's corners; with fewer than two they keep the
// route they had.
void mapPathCreator::draw() {
  const std::vector<Vec3>& corners = Drawpath.corners;
  if (corners.size() < 2) return;
  LineRenderer* map = minimapLineRenderer.get();
  LineRenderer* road = onRoadLineRenderer.get();
  // The counts are set before the loop so that every index it writes exists in the line.
  if (map) map->setPositionCount(corners.size());
  if (road) road->setPositionCount(corners.size());
  // wayPoint keeps the corners at their own heights, while the lines below replace y with a fixed
  // one.
  wayPoint.assign(corners.begin(), corners.end());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec3& c = corners[i];
    if (map) map->setPosition(i, Vec3(c.x, kMinimapLineHeight, c.z));
    if (road) road->setPosition(i, Vec3(c.x, onRoadYPosition, c.z));
  }
}

void mapPathCreator::raisePathEvent() {
  // With no listeners the flag stays false, so one that subscribes later is still told at the next
  // route. StartCalculation() and SetTarget() clear it to allow another call.
  if (pathEventInvoked || pathCalculationStartedEvent.size() == 0) return;
  pathEventInvoked = true;
  pathCalculationStartedEvent.invoke(true, onRoadLineRenderer.get());
}

// The road line follows the minimap line at the vehicle's height.
void mapPathCreator::relevelRoadLine() {
  const LineRenderer* map = minimapLineRenderer.get();
  LineRenderer* road = onRoadLineRenderer.get();
  const GameObject* from = StartTransform.get();
  // After ResetPath() the minimap line is empty, so there is nothing to copy until draw() fills it
  // again.
  if (!map || !road || !from || map->positionCount() <= 1) return;
  const float y = from->position().y + kRoadLineLift;
  for (std::size_t i = 0; i < map->positionCount(); ++i)
    road->setPosition(i, Vec3(map->positions[i].x, y, map->positions[i].z));
}

// Passing false stops the routing in update(), but both lines are still enabled and keep the
// corners they have.
void mapPathCreator::StartCalculation(bool start) {
  pathEventInvoked = false;
  routeNow_ = true;
  startCalculation = start;
  EnablePathLine(true);
}

// A null target is accepted: update() then returns early and the old lines stay until a target is
// set.
void mapPathCreator::SetTarget(GameObject* newTarget) {
  pathEventInvoked = false;
  routeNow_ = true;
  startCalculation = true;
  EnablePathLine(true);
  EndTransform = newTarget;
}

// Empties both lines and asks for a route in the next update(). It leaves pathEventInvoked alone,
// so listeners already told are not called again, and it does not enable hidden lines.
void mapPathCreator::ResetPath() {
  startCalculation = true;
  routeNow_ = true;
  if (LineRenderer* map = minimapLineRenderer.get()) map->setPositionCount(0);
  if (LineRenderer* road = onRoadLineRenderer.get()) road->setPositionCount(0);
}

void mapPathCreator::EnablePathLine(bool enable) {
  enableLine(minimapLineRenderer.get(), enable);
  enableLine(onRoadLineRenderer.get(), enable);
}

DC_REGISTER(mapPathCreator, c) {
  c.staticField("instance", &mapPathCreator::instance)
      .field("minimapLineRenderer", &mapPathCreator::minimapLineRenderer)
      .field("onRoadLineRenderer", &mapPathCreator::onRoadLineRenderer)
      .field("showOnRoadLine", &mapPathCreator::showOnRoadLine)
      .field("onRoadYPosition", &mapPathCreator::onRoadYPosition)
      .field("width", &mapPathCreator::width)
      .field("onRoadLineWidth", &mapPathCreator::onRoadLineWidth)
      .field("StartTransform", &mapPathCreator::StartTransform)
      .field("EndTransform", &mapPathCreator::EndTransform)
      .field("startCalculation", &mapPathCreator::startCalculation)
      .field("AreaNumber", &mapPathCreator::AreaNumber)
      .field("wayPoint", &mapPathCreator::wayPoint)
      .field("pathEventInvoked", &mapPathCreator::pathEventInvoked)
      .field("repathInterval", &mapPathCreator::repathInterval)
      .method("StartCalculation", &mapPathCreator::StartCalculation)
      .method("SetTarget", &mapPathCreator::SetTarget)
      .method("ResetPath", &mapPathCreator::ResetPath)
      .method("EnablePathLine", &mapPathCreator::EnablePathLine);
}

}  // namespace dc
