#pragma once
// Retained UI: canvases of rectangles laid out by anchors, the graphics and
// controls on them, scene-file bindings from controls to component methods,
// and the event system that turns touches and the mouse into pointer events.
//
// Screen coordinates here are pixels from the bottom-left corner, y up, like
// touch positions. Layout sizes and offsets are in the canvas's reference
// pixels, scaled to the screen by the canvas's scale factor.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/media/gui.h"
#include "platform/media/render_world.h"

namespace dc {

class EngineServices;
class GameObject;

// ---- layout ---------------------------------------------------------------------

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  int sortOrder = 0;  // higher sorts on top

  // Screen pixels per reference pixel: the layout follows the screen height.
  float scaleFactor() const;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 anchoredPosition{0};  // reference pixels, pivot from the anchors' reference point
  Vec2 sizeDelta{100};       // reference pixels, added to the anchors' span
  Vec2 pivot{0.5f};

  // The laid-out rectangle in screen pixels (x, y: bottom-left corner), before
  // the object's own rotation and scale. A canvas object covers the screen;
  // other rectangles lay out in the nearest ancestor rectangle, or in the
  // screen when there is none.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Screen point of the pivot.
  Vec2 pivotPoint() const;
  // Corners in screen pixels after the rotation and scale of this object and
  // of its ancestors (each about its pivot): bottom-left, top-left, top-right,
  // bottom-right.
  std::array<Vec3, 4> worldCorners() const;
  // Whether the screen point lies in the turned and scaled rectangle.
  bool containsScreenPoint(Vec2 p) const;

  // The canvas this rectangle is laid out on (nearest ancestor-or-self), if any.
  Canvas* canvas() const;
};

// ---- scene bindings ---------------------------------------------------------------

// A binding's argument as written in the scene file: nothing, a number, a
// boolean or a string (an object path when the method takes a scene object).
struct BindingArg {
  Arg value;  // std::monostate: no argument
};
template <>
struct Codec<BindingArg> {
  static void read(BindingArg& o, const Json& j, FieldContext&);
  static void write(const BindingArg& v, Json& out);
};

// A control's call into a component method, read from JSON like
//   {"target": "Canvas/Panel", "component": "MainMenuScript", "method": "hookLoadGameMode", "arg": 3}
// Without "component" the first component of the target that has the method
// is called.
struct UiBinding {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  BindingArg arg;

  template <class V>
  void visitFields(V& v) {
    v("target", target);
    v("component", component);
    v("method", method);
    v("arg", arg);
  }
};

// Calls the binding. `source` names the control in log lines. `dynamicArg`
// is passed when the binding has no argument of its own and the method takes
// one (a slider's value). Problems are logged, never thrown. Returns whether
// the method was called.
bool invokeBinding(const UiBinding& b, const GameObject& source, const Arg& dynamicArg = {});

// ---- graphics and controls --------------------------------------------------------

class Image : public Component {
 public:
  std::string sprite;
  Vec4 color{1};
  bool raycastTarget = true;
  float fillAmount = 1;  // 0..1
};

class Text : public Component {
 public:
  std::string text;
  int fontSize = 14;
  Vec4 color{1};
  bool raycastTarget = true;

  void setText(std::string_view t) { text.assign(t); }
};

// Text placed in the 3D world (not on a canvas); registered as "TextMesh".
class TextMesh3D : public Component {
 public:
  std::string text;
  Vec4 color{1};
  float characterSize = 1;

  void setText(std::string_view t) { text.assign(t); }

  // Join and leave the render world.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  RenderWorldSlot renderSlot_;
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;  // kept within [minValue, maxValue]
  bool interactable = true;
  std::vector<UiBinding> valueChangedBindings;  // scene field "onValueChanged"; no-arg bindings get the value
  Event<float> onValueChanged;

  // Clamps; raises the change events when the value moves.
  void setValue(float v);
  // The value under a screen point, from the slider's rectangle, left to right.
  float valueAt(Vec2 screenPoint) const;
  float normalizedValue() const;

  void awake() override;
};

struct PointerEventData {
  Vec2 position{0};  // screen pixels
  Vec2 delta{0};     // since the previous event of this pointer
  Vec2 pressPosition{0};
  int pointerId = 0;             // finger id; -1 for the left mouse button
  Ref<GameObject> pointerPress;  // the object the pointer pressed
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<UiBinding> onClick;  // scene bindings, called in order
  Event<> onClickEvent;            // code listeners, after the bindings

  // Whether a click would do anything now: interactable, active and enabled.
  bool clickable() const { return interactable && isActiveAndEnabled(); }
  // Performs a click (the event system calls it; scripted input may too).
  // Returns whether the button took it.
  bool click();
};

enum class EventTriggerType : std::uint8_t { PointerDown, Drag, PointerUp, PointerClick };
template <>
struct EnumNames<EventTriggerType> {
  static constexpr std::pair<EventTriggerType, const char*> values[] = {
      {EventTriggerType::PointerDown, "PointerDown"},
      {EventTriggerType::Drag, "Drag"},
      {EventTriggerType::PointerUp, "PointerUp"},
      {EventTriggerType::PointerClick, "PointerClick"}};
};

// A scene entry: {"event": "PointerDown", "bindings": [ ...UiBinding... ]}.
struct EventTriggerEntry {
  EventTriggerType event = EventTriggerType::PointerDown;
  std::vector<UiBinding> bindings;

  template <class V>
  void visitFields(V& v) {
    v("event", event);
    v("bindings", bindings);
  }
};

// Pointer events on its object, to scene bindings (field "entries") and to
// code callbacks held for their owners.
class EventTrigger : public Component {
 public:
  using Callback = Event<const PointerEventData&>::Handler;

  std::vector<EventTriggerEntry> entries;

  // The callback is dropped once `owner` is destroyed.
  SubscriptionId add(EventTriggerType type, const Object* owner, Callback fn);
  void remove(EventTriggerType type, SubscriptionId id);
  // Scene bindings of that type in order, then code callbacks.
  void raise(EventTriggerType type, const PointerEventData& data);
  std::size_t callbackCount(EventTriggerType type) const;

 private:
  std::array<Event<const PointerEventData&>, 4> callbacks_;
};

// A label with named links written inline as <link="name">label</link>.
// Without glyph layout, a click picks a link by where it lands across the
// label's width: the width is shared evenly by the links, in order.
class LinkText : public Component {
 public:
  std::string text;
  Event<const std::string&> onLinkClick;

  // Link names in order of appearance.
  std::vector<std::string> links() const;
  // The text with link markup removed.
  std::string plainText() const;
  // The link a click at this screen point lands on, or "" when none.
  std::string linkAt(Vec2 screenPoint) const;
  // Raises onLinkClick for a link of this label (scripted input). Logs and
  // does nothing for an unknown link.
  void clickLink(std::string_view name);
};

// ---- pointer events -----------------------------------------------------------------

class UiEventSystem {
 public:
  static constexpr int kMaxPointers = 16;

  // Turns this frame's touches and left mouse button into pointer events.
  void process(EngineServices& engine);

  // The topmost raycast target under a screen point: canvases by sort order
  // then hierarchy order; within a canvas, later objects over earlier ones
  // and children over parents. Null when nothing is hit.
  GameObject* hitTest(Vec2 screenPoint);
  // The object a press at this point goes to: the nearest ancestor-or-self
  // of the hit that handles pointers (Button, EventTrigger, Slider, LinkText).
  GameObject* pressTarget(Vec2 screenPoint);
  // The object a pointer is holding pressed, if any.
  GameObject* pressed(int pointerId) const;

 private:
  struct Pointer {
    bool down = false;
    int id = 0;
    Ref<GameObject> press;
    Vec2 pressPosition{0};
    Vec2 last{0};
  };
  Pointer* find(int id);
  void pointerDown(int id, Vec2 pos);
  void pointerMove(int id, Vec2 pos);
  void pointerUp(int id, Vec2 pos, bool canceled);

  std::array<Pointer, kMaxPointers> pointers_{};
};

}  // namespace dc
