/*
 * Turns a pointer dragged on a UI element into two named axis values. The event trigger's
 * handlers, bound in awake, follow one pointer from press to release and pass its position to
 * moveTo, which sets the value and places the knob. Enabling and disabling keep a shared list of
 * live sticks, and axis reads from that list, so callers need only a name.
 */
#include "platform/vehicles/virtual_joystick.h"

#include <algorithm>
#include <vector>

#include "platform/core/registration.h"
#include "platform/ui/ui.h"

namespace dc {

namespace {

// The joysticks that are live now, in the order they came live. Dead
// entries (a world torn down without disabling) read empty and are dropped
// when the next joystick comes live.
std::vector<Ref<VirtualJoystick>>& liveSticks() {
  // Built on first use, so it exists whichever joystick comes live first.
  static std::vector<Ref<VirtualJoystick>> sticks;
  return sticks;
}

}  // namespace

// Sticks that share a name add up, and the sum is clamped: 0.7 and 0.6 read as 1.
float VirtualJoystick::axis(std::string_view name) {
  float sum = 0;
  for (const Ref<VirtualJoystick>& ref : liveSticks())
    if (const VirtualJoystick* j = ref.get()) {
      if (j->horizontalAxis == name) sum += j->value_.x;
      if (j->verticalAxis == name) sum += j->value_.y;
    }
  return std::clamp(sum, -1.0f, 1.0f);
}

void VirtualJoystick::awake() {
  auto* trigger = gameObject().getComponent<EventTrigger>();
  if (!trigger) trigger = gameObject().addComponent<EventTrigger>();
  trigger->add(EventTriggerType::PointerDown, this, [this](const PointerEventData& e) {
    // A second finger is ignored while the first holds the knob; the stored id keeps its drags and
    // release from counting.
    if (held_) return;
    pointer_ = e.pointerId;
    onPointerDown(e.position);
  });
  trigger->add(EventTriggerType::Drag, this, [this](const PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) onDrag(e.position);
  });
  trigger->add(EventTriggerType::PointerUp, this, [this](const PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) onPointerUp(e.position);
  });
}

void VirtualJoystick::onEnable() {
  auto& sticks = liveSticks();
  // Removing this stick before adding it keeps it from being listed, and summed, twice.
  std::erase_if(sticks, [this](const Ref<VirtualJoystick>& r) { return !r || r.get() == this; });
  sticks.emplace_back(this);
}

void VirtualJoystick::onDisable() {
  std::erase_if(liveSticks(), [this](const Ref<VirtualJoystick>& r) { return !r || r.get() == this; });
  // A stick disabled in mid-drag gets no release it could rely on, so it lets go here and returns
  // to zero.
  held_ = false;
  value_ = Vec2(0);
  placeKnob();
}

void VirtualJoystick::onPointerDown(Vec2 screen) {
  held_ = true;
  moveTo(screen);
}

void VirtualJoystick::onDrag(Vec2 screen) {
  if (held_) moveTo(screen);
}

void VirtualJoystick::onPointerUp(Vec2) {
  held_ = false;
  value_ = Vec2(0);
  placeKnob();
}

// The value is the pointer's offset from the stick's centre over its radius
// on screen, kept within the unit circle.
void VirtualJoystick::moveTo(Vec2 screen) {
  Vec2 centre(0);
  float scale = 1;
  if (const auto* rect = gameObject().getComponent<RectTransform>()) {
    const auto corners = rect->worldCorners();
    // The midpoint of two opposite corners is the centre, wherever the element's pivot lies.
    centre = (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
    if (const Canvas* canvas = rect->canvas()) scale = canvas->scaleFactor();
  }
  // The radius is in canvas units and the pointer in screen units: radius 60 at scale 2 reaches
  // 120, so a pointer 60 to the right gives 0.5.
  const float reach = radius * scale;
  Vec2 v = reach > 0 ? (screen - centre) / reach : Vec2(0);
  const float length = glm::length(v);
  // Past the rim only the length is cut, so the direction holds: (3, 4) becomes (0.6, 0.8).
  if (length > 1) v /= length;
  value_ = v;
  placeKnob();
}

// Uses canvas units, so the screen scale is not applied here.
void VirtualJoystick::placeKnob() {
  GameObject* k = knob.get();
  if (!k) return;
  if (auto* rect = k->getComponent<RectTransform>())
    rect->anchoredPosition = value_ * radius;
  else
    k->setLocalPosition(Vec3(value_ * radius, 0));
}

DC_REGISTER(VirtualJoystick, c) {
  c.field("horizontalAxis", &VirtualJoystick::horizontalAxis);
  c.field("verticalAxis", &VirtualJoystick::verticalAxis);
  c.field("radius", &VirtualJoystick::radius);
  c.field("knob", &VirtualJoystick::knob);
}

}  // namespace dc
