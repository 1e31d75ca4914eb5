/*
 * Lays out screen rectangles, finds the object under a pointer, and turns touches and mouse
 * buttons into slider changes, clicks, callbacks and scene bindings. Layout is worked out from the
 * parent chain on demand and is not cached. process() feeds pointerDown(), pointerMove() and
 * pointerUp(), which share the slots in pointers_: the press picks a target by hit test, and later
 * moves and the release go to that same object. Handlers can run arbitrary methods, so controls
 * and targets are held by Ref and checked again before further use.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/scene.h"
#include "platform/media/render_world.h"
#include "platform/services/input.h"

namespace dc {

namespace {

Rect screenRect(const GameObject& go) {
  const EngineServices* e = go.engineOrNull();
  return e ? Rect{0, 0, static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())} : Rect{};
}

// Parents without a RectTransform are passed over, so a plain grouping object between two
// rectangles has no effect on layout.
RectTransform* ancestorRect(const GameObject& go) {
  for (GameObject* p = go.parent(); p; p = p->parent())
    if (auto* rt = p->getComponent<RectTransform>()) return rt;
  return nullptr;
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// A disabled or inactive component counts as absent. Only the one getComponent gives is tested; a
// second of the same class is not tried.
template <class C>
C* liveComponent(const GameObject& go) {
  C* c = go.getComponent<C>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Whether the object takes part in hit-testing at all.
bool isRaycastTarget(const GameObject& go) {
  for (const auto& up : go.components()) {
    Component* c = up.get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* img = dynamic_cast<Image*>(c)) {
      if (img->raycastTarget) return true;
    } else if (auto* txt = dynamic_cast<Text*>(c)) {
      if (txt->raycastTarget) return true;
    } else if (dynamic_cast<Button*>(c) || dynamic_cast<EventTrigger*>(c) || dynamic_cast<Slider*>(c) ||
               dynamic_cast<LinkText*>(c)) {
      // A live control takes hits by itself, even when an Image beside it has raycastTarget off.
      return true;
    }
  }
  return false;
}

// Whether a control is interactable is not asked here: a Button or Slider that is switched off
// still takes the press, and the press does not pass on to a parent.
bool handlesPointers(const GameObject& go) {
  return liveComponent<Button>(go) || liveComponent<EventTrigger>(go) || liveComponent<Slider>(go) ||
         liveComponent<LinkText>(go);
}

// Depth-first walk in drawing order, keeping the topmost hit.
struct HitWalk {
  Vec2 point;
  GameObject* best = nullptr;
  int bestSort = 0;
  std::uint64_t order = 0;

  void walk(GameObject& g, const Canvas* canvas) {
    if (!g.activeInHierarchy() || g.destroyQueued()) return;
    // The outermost canvas decides for everything below it. Once one is set, nested canvases are
    // not looked at, so neither their sortOrder nor their enabled state counts here.
    if (!canvas) {
      if (auto* c = g.getComponent<Canvas>()) {
        if (!c->isActiveAndEnabled()) return;  // a disabled canvas shows nothing
        canvas = c;
      }
    }
    ++order;
    // The first hit is taken whatever its sortOrder, so a canvas with a negative one can still
    // win.
    if (canvas && (!best || canvas->sortOrder >= bestSort) && isRaycastTarget(g)) {
      // Equal sort order: this object comes later in drawing order, so it is on top.
      if (auto* rt = g.getComponent<RectTransform>(); rt && rt->containsScreenPoint(point)) {
        best = &g;
        bestSort = canvas->sortOrder;
      }
    }
    // Children are visited even when this object misses the point, since they may reach beyond its
    // rectangle.
    for (std::size_t i = 0; i < g.childCount(); ++i) walk(*g.child(i), canvas);
  }
};

// The object's own scene is searched first, then the active scene, then the persistent one, so a
// path that exists in several resolves to the nearest of these.
GameObject* findScenePath(const GameObject& near, std::string_view path) {
  if (Scene* s = near.scene())
    if (GameObject* g = s->findPath(path)) return g;
  if (EngineServices* e = near.engineOrNull()) {
    if (Scene* s = e->activeScene())
      if (GameObject* g = s->findPath(path)) return g;
    if (GameObject* g = e->persistentScene().findPath(path)) return g;
  }
  return nullptr;
}

}  // namespace

// ---- layout ---------------------------------------------------------------------

float Canvas::scaleFactor() const {
  const EngineServices* e = gameObject().engineOrNull();
  if (!e || referenceResolution.y <= 0) return 1;
  // Only the height counts: a reference height of 1080 on a screen 540 pixels high gives 0.5 at
  // any width.
  return static_cast<float>(e->screenHeight()) / referenceResolution.y;
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

// Recurses up to the topmost rectangle, so each call walks the whole chain. Rotation and scale are
// left to worldCorners(). Example on one axis at scale 1: a parent from 0 to 200, both anchors
// 0.5, sizeDelta 100, pivot 0.5 and anchoredPosition 10 put the pivot at 110 and the rectangle
// from 60 to 160.
Rect RectTransform::rect() const {
  const GameObject& go = gameObject();
  const RectTransform* parentRt = ancestorRect(go);
  // A canvas with no rectangle above it fills the screen, and its own anchors and sizeDelta are
  // ignored.
  if (!parentRt && go.getComponent<Canvas>()) return screenRect(go);
  const Rect parent = parentRt ? parentRt->rect() : screenRect(go);
  const Canvas* c = canvas();
  const float s = c ? c->scaleFactor() : 1.0f;

  const Vec2 pmin = parent.min(), psize = parent.size();
  const Vec2 aMin = pmin + anchorMin * psize;
  const Vec2 aMax = pmin + anchorMax * psize;
  // With the anchors apart, sizeDelta is added to the span between them: a span of 200 and a
  // sizeDelta of -20 give 180 at scale 1.
  const Vec2 size = (aMax - aMin) + sizeDelta * s;
  const Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition * s;
  const Vec2 min = pivotAt - pivot * size;
  return Rect{min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::pivotPoint() const {
  const Rect r = rect();
  return r.min() + pivot * r.size();
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  const Rect r = rect();
  std::array<Vec2, 4> c = {Vec2(r.x, r.y), Vec2(r.x, r.yMax()), Vec2(r.xMax(), r.yMax()), Vec2(r.xMax(), r.y)};
  // Each rectangle turns and scales about its own pivot, innermost first.
  for (const GameObject* g = &gameObject(); g; g = g->parent()) {
    const RectTransform* rt = g == &gameObject() ? this : g->getComponent<RectTransform>();
    if (!rt) continue;
    const Quat& q = g->localRotation();
    const Vec3& sc = g->localScale();
    // Skipping the identity case saves pivotPoint(), which would walk the parent chain again.
    if (q == Quat(1, 0, 0, 0) && sc.x == 1 && sc.y == 1) continue;
    // The pivot comes from the rectangle before any turning. That fits the innermost-first order:
    // the turns of outer objects are applied to the corners in later rounds.
    const Vec2 p = rt->pivotPoint();
    for (auto& v : c) {
      // The corner is scaled and turned relative to the pivot, then put back. Only x and y are
      // kept, so a turn about the x or y axis shows as a narrower shape.
      const Vec3 turned = q * Vec3((v - p) * Vec2(sc.x, sc.y), 0);
      v = p + Vec2(turned.x, turned.y);
    }
  }
  return {Vec3(c[0], 0), Vec3(c[1], 0), Vec3(c[2], 0), Vec3(c[3], 0)};
}

// The point is inside when it lies on the same side of all four edges. Either sign will do, so a
// rectangle mirrored by a negative scale still works, and a point exactly on an edge counts as
// inside.
bool RectTransform::containsScreenPoint(Vec2 p) const {
  const auto c = worldCorners();
  bool anyPos = false, anyNeg = false;
  float area = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a(c[i]), b(c[(i + 1) % 4]);
    const float k = cross(b - a, p - a);
    anyPos |= k > 0;
    anyNeg |= k < 0;
    area += cross(a, b);
  }
  // area is twice the signed area. Without this test a rectangle shrunk to a single point would
  // give four zero products and contain every point.
  return area != 0 && !(anyPos && anyNeg);
}

// ---- scene bindings ---------------------------------------------------------------

void Codec<BindingArg>::read(BindingArg& o, const Json& j, FieldContext&) {
  if (!(j.is_null() || j.is_boolean() || j.is_number() || j.is_string()))
    detail::fieldTypeError(j, "a number, a boolean, a string or null");
  o.value = argFromJson(j);
}

void Codec<BindingArg>::write(const BindingArg& v, Json& out) { out = argToJson(v.value); }

// Target, component and method are looked up afresh on each call. Every failure is logged with the
// source's path and returns false; true means that the method was called.
bool invokeBinding(const UiBinding& b, const GameObject& source, const Arg& dynamicArg) {
  GameObject* target = b.target.get();
  // An object queued for destruction is treated as if the binding had no target.
  if (target && target->destroyQueued()) target = nullptr;
  auto fail = [&](const std::string& why) {
    const std::string callee = !b.component.empty() ? b.component : target ? target->path() : std::string("?");
    Log::write("ui: binding " + source.path() + " -> " + callee + "." + b.method + ": " + why);
    return false;
  };
  if (!target) return fail("no target object");

  Component* comp = nullptr;
  const MethodInfo* m = nullptr;
  if (!b.component.empty()) {
    const ClassInfo* info = TypeRegistry::instance().find(b.component);
    if (!info) return fail("no component class \"" + b.component + "\"");
    comp = target->getComponent(*info);
    if (!comp) return fail(target->path() + " has no " + b.component);
    // The method is looked up on the class of the component found, not on the class named in the
    // binding.
    m = comp->classInfo().findMethod(b.method);
  } else {
    // Without a class name, the first component in order whose class has the method is used.
    for (std::size_t i = 0; i < target->components().size() && !m; ++i) {
      // The first live component of each class, so that one queued for destruction is passed over.
      Component* c = target->getComponent(target->components()[i]->classInfo());
      if (!c) continue;
      if (const MethodInfo* found = c->classInfo().findMethod(b.method)) {
        comp = c;
        m = found;
      }
    }
  }
  if (!m) return fail("no such method");

  // An empty argument in the binding stands for the event's own value: a slider moved to 0.4
  // passes 0.4. An argument set in the binding takes its place.
  Arg a = std::holds_alternative<std::monostate>(b.arg.value) ? dynamicArg : b.arg.value;
  // For a method that takes an object, a string is read as a scene path, looked up from the source
  // of the binding and not from its target.
  if (m->arg == ArgKind::Object) {
    if (const auto* path = std::get_if<std::string>(&a)) {
      GameObject* obj = findScenePath(source, *path);
      if (!obj) return fail("no object at path \"" + *path + "\"");
      a = Ref<GameObject>(obj);
    }
  }
  // Conversion comes first, then the method's own check of the converted value, so the method runs
  // only with an argument that passed both.
  const auto coerced = coerceArg(a, m->arg);
  if (!coerced) return fail(std::string("the method takes ") + argKindName(m->arg) + ", got " + argText(a));
  if (const std::string why = m->refuses(*coerced); !why.empty()) return fail(why);
  m->call(*comp, *coerced);
  return true;
}

// ---- controls -----------------------------------------------------------------------

void Slider::awake() {
  // The bounds may be given in reverse, and std::clamp requires lo <= hi. The value is set
  // directly, so no handler runs at this point.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
}

void Slider::setValue(float v) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through, and NaN never equals the stored value, so every such call
  // would notify the handlers.
  v = std::isnan(v) ? lo : std::clamp(v, lo, hi);
  // An unchanged value notifies no one. This also ends the exchange when two sliders are bound to
  // each other and settle on the same value.
  if (v == value) return;
  value = v;
  // A handler may do away with the slider, so the Ref is tested after each binding before any
  // member is touched again. The size is read anew each round because the list can change too.
  Ref<Slider> self(this);
  for (std::size_t i = 0; i < valueChangedBindings.size(); ++i) {
    invokeBinding(valueChangedBindings[i], gameObject(), Arg{v});
    if (!self) return;
  }
  onValueChanged.invoke(v);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Reversed bounds work: from 10 to 0, a value of 7.5 gives
  // 0.25.
  return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

float Slider::valueAt(Vec2 screenPoint) const {
  const auto* rt = getComponent<RectTransform>();
  if (!rt) return value;
  const Rect r = rt->rect();
  // Uses the upright rectangle, from left to right. With x = 100 and width 200, a point at 150
  // gives t = 0.25, or 2.5 on a range of 0 to 10. Points outside stick to the nearer end, and an
  // empty width gives minValue.
  const float t = r.width > 0 ? std::clamp((screenPoint.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  return minValue + t * (maxValue - minValue);
}

// Scene bindings run before subscribers from code. The result says whether the click was accepted,
// so it is true even when a binding removes the button halfway.
bool Button::click() {
  if (!clickable()) return false;
  Ref<Button> self(this);
  for (std::size_t i = 0; i < onClick.size(); ++i) {
    invokeBinding(onClick[i], gameObject());
    if (!self) return true;
  }
  onClickEvent.invoke();
  return true;
}

// The enum's value is the index into callbacks_, so a new event type needs a list of its own
// there.
SubscriptionId EventTrigger::add(EventTriggerType type, const Object* owner, Callback fn) {
  return callbacks_[static_cast<std::size_t>(type)].subscribe(owner, std::move(fn));
}

void EventTrigger::remove(EventTriggerType type, SubscriptionId id) {
  callbacks_[static_cast<std::size_t>(type)].unsubscribe(id);
}

std::size_t EventTrigger::callbackCount(EventTriggerType type) const {
  return callbacks_[static_cast<std::size_t>(type)].size();
}

// Several entries may name the same type, and they run in order. Their bindings get no pointer
// data; only the callbacks added from code receive it. If a binding removes the trigger, the rest
// is dropped.
void EventTrigger::raise(EventTriggerType type, const PointerEventData& data) {
  Ref<EventTrigger> self(this);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    if (entries[e].event != type) continue;
    for (std::size_t i = 0; i < entries[e].bindings.size(); ++i) {
      invokeBinding(entries[e].bindings[i], gameObject());
      if (!self) return;
    }
  }
  callbacks_[static_cast<std::size_t>(type)].invoke(data);
}

// ---- links --------------------------------------------------------------------------

namespace {
constexpr std::string_view kLinkOpen = "<link=\"";
constexpr std::string_view kLinkClose = "</link>";

// Calls fn(name, label) for each link and plain(text) for the text between them.
template <class Link, class Plain>
void scanLinks(std::string_view s, Link&& link, Plain&& plain) {
  // `at` is the end of the last complete link. When a later link lacks its name's end or its
  // closing tag, the loop stops and everything from `at` on goes out as plain text, tags included.
  // Links do not nest: the first closing tag after a label ends it.
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t open = s.find(kLinkOpen, at);
    if (open == std::string_view::npos) break;
    const std::size_t nameStart = open + kLinkOpen.size();
    const std::size_t nameEnd = s.find("\">", nameStart);
    if (nameEnd == std::string_view::npos) break;
    const std::size_t labelStart = nameEnd + 2;
    const std::size_t close = s.find(kLinkClose, labelStart);
    if (close == std::string_view::npos) break;
    plain(s.substr(at, open - at));
    link(s.substr(nameStart, nameEnd - nameStart), s.substr(labelStart, close - labelStart));
    at = close + kLinkClose.size();
  }
  plain(s.substr(std::min(at, s.size())));
}
}  // namespace

// Names keep their order in the text, repeats included; linkAt() relies on this to pick one by
// position.
std::vector<std::string> LinkText::links() const {
  std::vector<std::string> out;
  scanLinks(
      text, [&](std::string_view name, std::string_view) { out.emplace_back(name); }, [](std::string_view) {});
  return out;
}

std::string LinkText::plainText() const {
  std::string out;
  scanLinks(
      text, [&](std::string_view, std::string_view label) { out.append(label); },
      [&](std::string_view part) { out.append(part); });
  return out;
}

// Does not measure the text: the width is shared out equally among the links, and the vertical
// position is ignored. With three links over 300 pixels, a point at 150 gives floor(0.5 * 3) = 1,
// the second name.
std::string LinkText::linkAt(Vec2 screenPoint) const {
  const auto names = links();
  const auto* rt = getComponent<RectTransform>();
  if (names.empty() || !rt) return {};
  const Rect r = rt->rect();
  if (r.width <= 0) return {};
  const float t = (screenPoint.x - r.x) / r.width;
  const auto n = static_cast<int>(names.size());
  // At the right edge t is 1, which would give an index one past the end; the clamp keeps it on
  // the last link.
  const int i = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n))), 0, n - 1);
  return names[static_cast<std::size_t>(i)];
}

void LinkText::clickLink(std::string_view name) {
  const auto names = links();
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    Log::write("ui: " + gameObject().path() + " has no link \"" + std::string(name) + "\"");
    return;
  }
  onLinkClick.invoke(std::string(name));
}

// ---- pointer events -----------------------------------------------------------------

GameObject* UiEventSystem::hitTest(Vec2 screenPoint) {
  EngineServices* e = EngineServices::boundOrNull();
  if (!e) return nullptr;
  HitWalk w{screenPoint};
  // The persistent scene is walked second, so on equal sortOrder its objects win over those of the
  // active scene.
  for (Scene* s : {e->activeScene(), &e->persistentScene()}) {
    if (!s) continue;
    for (std::size_t i = 0; i < s->roots().size(); ++i) w.walk(*s->roots()[i], nullptr);
  }
  return w.best;
}

// Climbs from the topmost hit to the nearest object that handles pointers, so a press on a
// button's label reaches the button. When no ancestor does, the press has no target; what lies
// beneath the topmost hit is not tried.
GameObject* UiEventSystem::pressTarget(Vec2 screenPoint) {
  for (GameObject* g = hitTest(screenPoint); g; g = g->parent())
    if (handlesPointers(*g)) return g;
  return nullptr;
}

GameObject* UiEventSystem::pressed(int pointerId) const {
  for (const auto& p : pointers_)
    if (p.down && p.id == pointerId) return p.press.get();
  return nullptr;
}

// A released slot keeps no claim on its id, so only slots that are down are compared.
UiEventSystem::Pointer* UiEventSystem::find(int id) {
  for (auto& p : pointers_)
    if (p.down && p.id == id) return &p;
  return nullptr;
}

void UiEventSystem::process(EngineServices& engine) {
  const InputState& in = engine.input();
  const auto& touches = in.touches();
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const Touch& t = touches[i];
    const bool known = find(t.fingerId) != nullptr;
    switch (t.phase) {
      case TouchPhase::Began:
        pointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        // A finger first met while already moving starts its press here.
        if (known)
          pointerMove(t.fingerId, t.position);
        else
          pointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        // A touch that began and ended within one frame is a tap.
        if (!known) pointerDown(t.fingerId, t.position);
        pointerUp(t.fingerId, t.position, false);
        break;
      case TouchPhase::Canceled:
        pointerUp(t.fingerId, t.position, true);
        break;
    }
  }

  // When mouse and touches mirror each other, the loop above has handled the press, and going on
  // would handle it twice.
  if (in.mouseMirrorsTouches()) return;
  // The mouse shares the slots with the fingers, so its id must differ from theirs.
  constexpr int kMouse = -1;
  const Vec2 mp = in.mousePosition();
  if (in.mouseButtonDown(0)) {
    pointerDown(kMouse, mp);
    if (in.mouseButtonUp(0)) pointerUp(kMouse, mp, false);  // pressed and released within the frame
  } else if (in.mouseButtonUp(0)) {
    pointerUp(kMouse, mp, false);
  } else if (in.mouseButton(0)) {
    // A mouse held still raises no Drag.
    if (const Pointer* p = find(kMouse); p && p->last != mp) pointerMove(kMouse, mp);
  }
}

void UiEventSystem::pointerDown(int id, Vec2 pos) {
  // The old press ends as canceled, so its target hears the release but gets no click.
  if (const Pointer* stale = find(id)) pointerUp(id, stale->last, true);  // a press that never ended
  Pointer* p = nullptr;
  for (auto& slot : pointers_)
    if (!slot.down) {
      p = &slot;
      break;
    }
  if (!p) return;  // more fingers than the system tracks
  GameObject* target = pressTarget(pos);
  *p = Pointer{true, id, Ref<GameObject>(target), pos, pos};
  // The slot stays taken even without a target. The finger is then known, and sliding onto a
  // button later does not count as pressing it.
  if (!target) return;
  // Handlers cannot free the target: destruction waits for the end of the frame.
  const Ref<GameObject> alive(target);
  // The slider takes its new value before the trigger's handlers run, so they see it already
  // changed.
  if (auto* s = liveComponent<Slider>(*target); s && s->interactable) s->setValue(s->valueAt(pos));
  if (auto* tr = liveComponent<EventTrigger>(*target))
    tr->raise(EventTriggerType::PointerDown, PointerEventData{pos, Vec2(0), pos, id, alive});
}

void UiEventSystem::pointerMove(int id, Vec2 pos) {
  Pointer* p = find(id);
  if (!p) return;
  // The movement since the last reported position; pressPosition keeps where the press began.
  const Vec2 delta = pos - p->last;
  p->last = pos;
  // Target and press position are copied out, so the event does not depend on the slot once
  // handlers run.
  Ref<GameObject> target = p->press;
  const Vec2 pressPos = p->pressPosition;
  if (!target || target->destroyQueued()) return;
  // The pointer stays with what it pressed, inside its rectangle or not.
  if (auto* s = liveComponent<Slider>(*target); s && s->interactable) s->setValue(s->valueAt(pos));
  if (auto* tr = liveComponent<EventTrigger>(*target))
    tr->raise(EventTriggerType::Drag, PointerEventData{pos, delta, pressPos, id, target});
}

void UiEventSystem::pointerUp(int id, Vec2 pos, bool canceled) {
  Pointer* p = find(id);
  if (!p) return;
  const Ref<GameObject> target = p->press;
  // Built before the slot is reset, which would wipe the last position and the press.
  const PointerEventData data{pos, pos - p->last, p->pressPosition, id, target};
  *p = Pointer{};  // released before any handler runs
  if (!target || target->destroyQueued()) return;
  // The control that took the press hears its release even if it was hidden
  // in between (a pedal held while a job hides the drive controls would
  // otherwise stay pressed); only a disabled trigger is left out. A hidden
  // control does not click.
  if (auto* tr = target->getComponent<EventTrigger>(); tr && tr->enabled())
    tr->raise(EventTriggerType::PointerUp, data);
  // A click needs the release to land on the object that was pressed. The hit test is made after
  // the PointerUp handlers, so anything they hid or showed counts.
  if (canceled || pressTarget(pos) != target.get()) return;

  if (auto* tr = liveComponent<EventTrigger>(*target)) tr->raise(EventTriggerType::PointerClick, data);
  // No test for a live button is needed here, because click() checks clickable() itself.
  if (auto* b = target->getComponent<Button>()) b->click();
  if (auto* lt = liveComponent<LinkText>(*target)) {
    const std::string name = lt->linkAt(pos);
    if (!name.empty()) lt->onLinkClick.invoke(name);
  }
}

// ---- registration ---------------------------------------------------------------

DC_REGISTER(Canvas, c) {
  c.field("referenceResolution", &Canvas::referenceResolution);
  c.field("sortOrder", &Canvas::sortOrder);
}

DC_REGISTER(RectTransform, c) {
  c.field("anchorMin", &RectTransform::anchorMin);
  c.field("anchorMax", &RectTransform::anchorMax);
  c.field("anchoredPosition", &RectTransform::anchoredPosition);
  c.field("sizeDelta", &RectTransform::sizeDelta);
  c.field("pivot", &RectTransform::pivot);
}

DC_REGISTER(Image, c) {
  c.field("sprite", &Image::sprite);
  c.field("color", &Image::color);
  c.field("raycastTarget", &Image::raycastTarget);
  c.field("fillAmount", &Image::fillAmount);
}

DC_REGISTER(Text, c) {
  c.field("text", &Text::text);
  c.field("fontSize", &Text::fontSize);
  c.field("color", &Text::color);
  c.field("raycastTarget", &Text::raycastTarget);
  c.method("setText", &Text::setText);
}

void RenderWorld::add(TextMesh3D& t) { join(texts_, t); }
void RenderWorld::remove(TextMesh3D& t) { leave(texts_, t); }
// A text is listed with the render world from onEnable to onDisable, so the two calls must stay
// paired.
void TextMesh3D::onEnable() { engine().renderWorld().add(*this); }
void TextMesh3D::onDisable() { engine().renderWorld().remove(*this); }

// Registered as "TextMesh", so a lookup by class name has to use that and not the C++ name.
DC_REGISTER_AS(TextMesh3D, "TextMesh", c) {
  c.field("text", &TextMesh3D::text);
  c.field("color", &TextMesh3D::color);
  c.field("characterSize", &TextMesh3D::characterSize);
  c.method("setText", &TextMesh3D::setText);
}

DC_REGISTER(Slider, c) {
  c.field("minValue", &Slider::minValue);
  c.field("maxValue", &Slider::maxValue);
  c.field("value", &Slider::value);
  c.field("interactable", &Slider::interactable);
  // This name leads to the bindings, not to the member onValueChanged, which is the event for
  // subscribers from code.
  c.field("onValueChanged", &Slider::valueChangedBindings);
  // Registered so that a binding can call it; a slider set that way runs its own handlers too.
  c.method("setValue", &Slider::setValue);
}

DC_REGISTER(Button, c) {
  c.field("interactable", &Button::interactable);
  c.field("onClick", &Button::onClick);
  c.method("click", &Button::click);
}

// Only the entries are registered; callbacks come from add() at run time.
DC_REGISTER(EventTrigger, c) { c.field("entries", &EventTrigger::entries); }

DC_REGISTER(LinkText, c) {
  c.field("text", &LinkText::text);
  c.method("clickLink", &LinkText::clickLink);
}

}  // namespace dc
