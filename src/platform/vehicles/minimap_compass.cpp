/*
 * Keeps the map rig over the target and redraws the marks and frame as line geometry once a frame.
 * lateUpdate first settles target and objective, then shows or hides the children, moves the rig,
 * and hands the same target to the three placing steps. Those share the fixed layer height plus
 * small lifts that decide which line covers which. A missing marker, frame or camera skips just
 * its own step.
 */
#include "platform/vehicles/minimap_compass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registration.h"
#include "platform/services/screen.h"

namespace dc {

namespace {
constexpr float kVehicleMarkLift = 2;    // over the map layer: the vehicle's mark covers the rest
constexpr float kObjectiveMarkLift = 1;  // over the route line
constexpr float kFrameLift = 3;          // over every mark
}  // namespace

// Scales both offsets by one factor set by the larger of them, so the direction is kept. With
// reach 55 and an offset of (110, 40) the scale is 0.5 and the mark lands at (55, 20). A negative
// reach puts it at the centre.
Vec3 MinimapCompass::markPoint(const Vec3& centre, const Vec3& objective, float reach) {
  const Vec2 offset(objective.x - centre.x, objective.z - centre.z);
  const float far = std::max(std::abs(offset.x), std::abs(offset.y));
  const float scale = far > reach && far > 0 ? std::max(reach, 0.0f) / far : 1.0f;
  return Vec3(centre.x + offset.x * scale, kMapLayer, centre.z + offset.y * scale);
}

GameObject* MinimapCompass::firstActive(const std::vector<Ref<GameObject>>& list) {
  for (const Ref<GameObject>& r : list)
    if (GameObject* g = r.get(); g && g->activeInHierarchy()) return g;
  return nullptr;
}

// Over the target, looking straight down with north (+z) at the top. The
// map (the children) shows only while the target is out in the world.
void MinimapCompass::lateUpdate() {
  // A filled list overwrites the field every frame, with null when nothing in it is active.
  if (!vehicles.empty()) target = firstActive(vehicles);
  if (!objectives.empty()) objective = firstActive(objectives);
  const GameObject* t = target.get();
  // Runs before the null return so that losing the target also hides the map.
  showMap(t && t->activeInHierarchy());
  if (!t) return;
  gameObject().setPosition(t->position() + Vec3(0, height, 0));
  gameObject().setRotation(quatFromEuler(Vec3(90, 0, 0)));
  placeVehicleMarker(*t);
  placeObjectiveMarker(*t);
  placeFrame(*t);
}

// A closed loop on the view's edges: the outer half of the strip falls
// outside the view and is cut off, so the corners close.
void MinimapCompass::placeFrame(const GameObject& t) {
  LineRenderer* line = frame.get();
  const Camera* camera = mapCamera.get();
  if (!line || !camera) return;
  const float pixelsWide = camera->rect.z * static_cast<float>(Screen::width());
  const float pixelsHigh = camera->rect.w * static_cast<float>(Screen::height());
  const float aspect = pixelsHigh > 0 ? pixelsWide / pixelsHigh : 1.0f;
  // orthographicSize is half the view's height, so a 300 by 200 pixel view of size 50 gives hz 50
  // and hx 75.
  const float hz = camera->orthographicSize, hx = hz * aspect;
  const Vec3 c(t.position().x, kMapLayer + kFrameLift, t.position().z);
  line->positions.resize(5);
  line->positions[0] = c + Vec3(-hx, 0, -hz);
  line->positions[1] = c + Vec3(-hx, 0, hz);
  line->positions[2] = c + Vec3(hx, 0, hz);
  line->positions[3] = c + Vec3(hx, 0, -hz);
  line->positions[4] = line->positions[0];
  line->startWidth = line->endWidth = frameWidth;
}

void MinimapCompass::showMap(bool shown) {
  GameObject& self = gameObject();
  // Switches the children and not this object, which has to stay active for lateUpdate to show
  // them again.
  for (std::size_t i = 0; i < self.childCount(); ++i)
    if (GameObject* c = self.child(i); c->activeSelf() != shown) c->setActive(shown);
}

void MinimapCompass::placeVehicleMarker(const GameObject& t) {
  LineRenderer* mark = vehicleMarker.get();
  if (!mark) return;
  Vec3 heading = t.forward();
  heading.y = 0;
  // A target pointing straight up or down has no flat heading; north stands in, as normalizing a
  // zero vector would give NaN.
  if (glm::dot(heading, heading) < 1e-8f) heading = Vec3(0, 0, 1);
  heading = glm::normalize(heading);
  const Vec3 at(t.position().x, kMapLayer + kVehicleMarkLift, t.position().z);
  // Tail wide, tip narrow: an arrowhead.
  mark->setSegment(at - heading * (markerSize * 0.5f), at + heading * (markerSize * 0.7f), markerSize * 0.8f, 0);
}

void MinimapCompass::placeObjectiveMarker(const GameObject& t) {
  LineRenderer* mark = objectiveMarker.get();
  if (!mark) return;
  const GameObject* o = objective.get();
  if (!o || !o->activeInHierarchy()) {
    mark->positions.clear();
    return;
  }
  // markPoint already returns the layer's height, so only the lift is added.
  const Vec3 at = markPoint(t.position(), o->position(), reach) + Vec3(0, kObjectiveMarkLift, 0);
  // Length and width both equal markerSize, which makes the line a square.
  const Vec3 half(0, 0, markerSize * 0.5f);
  mark->setSegment(at - half, at + half, markerSize, markerSize);
}

DC_REGISTER(MinimapCompass, c) {
  c.field("target", &MinimapCompass::target);
  c.field("height", &MinimapCompass::height);
  c.field("objective", &MinimapCompass::objective);
  c.field("vehicleMarker", &MinimapCompass::vehicleMarker);
  c.field("objectiveMarker", &MinimapCompass::objectiveMarker);
  c.field("vehicles", &MinimapCompass::vehicles);
  c.field("objectives", &MinimapCompass::objectives);
  c.field("frame", &MinimapCompass::frame);
  c.field("mapCamera", &MinimapCompass::mapCamera);
  c.field("frameWidth", &MinimapCompass::frameWidth);
  c.field("markerSize", &MinimapCompass::markerSize);
  c.field("reach", &MinimapCompass::reach);
}

}  // namespace dc
