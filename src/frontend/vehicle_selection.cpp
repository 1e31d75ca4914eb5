/*
 * Runs two components that share no state: a vehicle preview and a wheel turned by finger. The
 * preview reads the game mode and vehicle from GameConstants and shows the matching models on each
 * update; an arrow press writes the chosen paint, and in free mode the vehicle, back there. The
 * wheel hooks pointer events in start(), sums them into an angle in its handlers, and applies that
 * angle to the element in update().
 */
#include "frontend/vehicle_selection.h"

#include <algorithm>
#include <cmath>

#include "frontend/frontend_util.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"
#include "state/game_state.h"

namespace dc {

using frontend::playClick;
using frontend::setActive;

namespace {
GameObject* childOf(const Ref<GameObject>& parent, std::size_t i) {
  GameObject* p = parent.get();
  return p ? p->child(i) : nullptr;
}
GameObject* childOf(GameObject* parent, std::size_t i) { return parent ? parent->child(i) : nullptr; }

// Returns false when the parent or the child is null, so callers can stop at the first gap in the
// model tree.
bool setChildActive(GameObject* parent, std::size_t i, bool on) {
  GameObject* c = childOf(parent, i);
  if (!c) return false;
  c->setActive(on);
  return true;
}

// The showroom entries: vehicle code and paint (-1: the paint is left as it is).
struct ShowroomEntry {
  int vehicle;
  int texture;
};
// vehicleIndex picks both the row here and the child under the showroom, so rows and children must
// stay in the same order. Row 3, {1, 1}, is the second truck in its second paint.
constexpr ShowroomEntry kShowroom[VehicleSelectionScript::kShowroomEntries] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, -1}};
}  // namespace

// ---- VehicleSelectionScript --------------------------------------------------------------

void VehicleSelectionScript::start() {
  // Agrees with truck1Index and truck2Index, which also begin at 0, so the first toggle goes from
  // paint 0 to paint 1.
  GameConstants::texture = 0;
  showPreview();
}

// Polls GameConstants, so a vehicle or mode set elsewhere shows up without a call to this
// component.
void VehicleSelectionScript::update() { showPreview(); }

void VehicleSelectionScript::showPreview() {
  GameObject* root = vehicles.get();
  if (!root) return;
  // Switches on only the showroom root; which entry under it shows is decided in NextVehicle().
  if (GameConstants::gameMode == "Free") setChildActive(root, 3, true);
  if (GameConstants::gameMode != "Career") return;
  const int v = GameConstants::vehicle;
  // An unknown code leaves the previews as they were instead of hiding all three.
  if (v < 0 || v > 2) return;
  for (std::size_t i = 0; i < 3; ++i)
    if (!setChildActive(root, i, static_cast<int>(i) == v)) return;
}

// paintIndex refers to the caller's counter for that truck, so each truck remembers its own paint.
// From 0 it becomes 1, texture becomes 1, child 0 is hidden and child 1 shown. The counter and
// texture change even when the model is missing.
void VehicleSelectionScript::togglePaint(int& paintIndex, int truckChild) {
  const int old = paintIndex;
  paintIndex = 1 - paintIndex;
  GameConstants::texture = paintIndex;
  GameObject* truck = childOf(vehicles, static_cast<std::size_t>(truckChild));
  if (!setChildActive(truck, static_cast<std::size_t>(old), false)) return;
  setChildActive(truck, static_cast<std::size_t>(paintIndex), true);
}

void VehicleSelectionScript::NextVehicle(int side) {
  playClick(buttonClick);
  if (GameConstants::gameMode == "Career") {
    if (GameConstants::vehicle == 0)
      togglePaint(truck1Index, 0);
    else if (GameConstants::vehicle == 1)
      togglePaint(truck2Index, 1);
    // The helicopter has one paint.
    return;
  }
  if (GameConstants::gameMode != "Free") return;
  // Wraps at both ends: from 0, side 0 gives 4; from 4, side 1 gives 0. Another value of side
  // keeps the index and applies the same entry again.
  if (side == 0)
    vehicleIndex = vehicleIndex == 0 ? kShowroomEntries - 1 : vehicleIndex - 1;
  else if (side == 1)
    vehicleIndex = vehicleIndex == kShowroomEntries - 1 ? 0 : vehicleIndex + 1;
  const ShowroomEntry& e = kShowroom[vehicleIndex];
  // The helicopter row holds -1, so texture keeps the value it had before.
  if (e.texture >= 0) GameConstants::texture = e.texture;
  GameConstants::vehicle = e.vehicle;
  GameObject* showroom = childOf(vehicles, 3);
  if (!showroom) return;
  // Hiding every entry first means the previous index need not be known to leave the chosen one
  // alone on screen.
  for (std::size_t i = 0; i < kShowroomEntries; ++i)
    if (!setChildActive(showroom, i, false)) return;
  setChildActive(showroom, static_cast<std::size_t>(vehicleIndex), true);
}

void VehicleSelectionScript::hookGoBackToGameMode() {
  playClick(buttonClick);
  SceneManager::loadScene(2);
}

void VehicleSelectionScript::hookGoToVehicleSelection() {
  playClick(buttonClick);
  // Scene 4 is the free-mode scene; gameMode is not consulted here.
  startCoroutine(frontend::loadSoon(loadingImage, true, 0.1, 4));
}

DC_REGISTER(VehicleSelectionScript, c) {
  c.field("vehicles", &VehicleSelectionScript::vehicles)
      .field("loadingImage", &VehicleSelectionScript::loadingImage)
      .field("buttonClick", &VehicleSelectionScript::buttonClick)
      .method("NextVehicle", &VehicleSelectionScript::NextVehicle)
      .method("hookGoBackToGameMode", &VehicleSelectionScript::hookGoBackToGameMode)
      .method("hookGoToVehicleSelection", &VehicleSelectionScript::hookGoToVehicleSelection);
}

// ---- VehicleSelectionWheel -----------------------------------------------------------------

void VehicleSelectionWheel::start() {
  Image* element = UI_Element.get();
  if (!element) return;
  rectT = element->getComponent<RectTransform>();
  RectTransform* rt = rectT.get();
  if (!rt) return;

  GameObject& go = element->gameObject();
  EventTrigger* trigger = go.getComponent<EventTrigger>();
  if (!trigger) trigger = go.addComponent<EventTrigger>();
  trigger->add(EventTriggerType::PointerDown, this, [this](const PointerEventData& d) { PressEvent(d); });
  trigger->add(EventTriggerType::Drag, this, [this](const PointerEventData& d) { DragEvent(d); });
  trigger->add(EventTriggerType::PointerUp, this, [this](const PointerEventData& d) { ReleaseEvent(d); });

  // The centre, once: corners are bottom-left, top-left, top-right, bottom-right
  // in screen pixels.
  const auto corners = rt->worldCorners();
  // The top-left point plus half the width, minus half the height. Corners (100, 50) and (300,
  // 250) give x 100, y 250, width 200 and height 200, so the centre is (200, 150).
  const float x = corners[0].x, y = corners[2].y;
  const float width = corners[2].x - corners[0].x, height = corners[2].y - corners[0].y;
  centerPoint = Vec2(x + width * 0.5f, y - height * 0.5f);
}

void VehicleSelectionWheel::update() {
  RectTransform* rt = rectT.get();
  if (!rt) return;
  // A positive z angle turns counter-clockwise while wheelAngle grows clockwise, hence the minus
  // sign.
  rt->gameObject().setLocalEulerAngles(Vec3(0, 0, -wheelAngle));
}

float VehicleSelectionWheel::pointerAngle(Vec2 position) const {
  const Vec2 up(0, 1);
  const Vec2 to = position - centerPoint;
  const double lengths = static_cast<double>(glm::length(up)) * static_cast<double>(glm::length(to));
  // A pointer on the centre has no direction; returning 0 avoids a division by zero.
  if (lengths < 1e-15) return 0;
  // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
  const double cosine = std::clamp(static_cast<double>(glm::dot(up, to)) / lengths, -1.0, 1.0);
  // The factor turns radians into degrees. With the centre at (100, 100), a pointer at (200, 100)
  // has cosine 0 and gives 90; one at (0, 100) gives 90 too, so callers must tell the sides apart
  // themselves.
  return static_cast<float>(std::acos(cosine) * 57.29578);
}

void VehicleSelectionWheel::PressEvent(const PointerEventData& data) {
  wheelBeingHeld = true;
  // Only the starting angle is recorded, so touching the wheel does not make it jump.
  wheelPrevAngle = pointerAngle(data.position);
}

void VehicleSelectionWheel::DragEvent(const PointerEventData& data) {
  const float a = pointerAngle(data.position);
  if (glm::length(data.position - centerPoint) > kDeadZone) {
    // The angle from straight up is unsigned: on the right half it grows
    // clockwise, on the left half it shrinks.
    if (data.position.x > centerPoint.x)
      wheelAngle += a - wheelPrevAngle;
    else
      wheelAngle -= a - wheelPrevAngle;
  }
  // Updated inside the dead zone as well, so leaving it adds only the last step and not all the
  // movement made within.
  wheelPrevAngle = a;
}

void VehicleSelectionWheel::ReleaseEvent(const PointerEventData& data) {
  // Counts the movement up to the release point before the hold ends; wheelAngle then stays where
  // it was left.
  DragEvent(data);
  wheelBeingHeld = false;
}

DC_REGISTER(VehicleSelectionWheel, c) {
  c.field("UI_Element", &VehicleSelectionWheel::UI_Element)
      .field("carSteering", &VehicleSelectionWheel::carSteering)
      .field("rectT", &VehicleSelectionWheel::rectT)
      .field("centerPoint", &VehicleSelectionWheel::centerPoint)
      .field("wheelAngle", &VehicleSelectionWheel::wheelAngle)
      .field("wheelPrevAngle", &VehicleSelectionWheel::wheelPrevAngle)
      .field("wheelBeingHeld", &VehicleSelectionWheel::wheelBeingHeld);
}

}  // namespace dc
