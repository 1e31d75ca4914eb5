/*
 * Turns a JSON array of timed input events into a list sorted by time, plays that list into the
 * engine, and writes such a list back as JSON. parseTimeline gives each element to an EventReader,
 * which finds the action, decodes the matching record and checks it into a TimelineEvent; bad
 * input ends in a UsageError. TimelinePlayer walks the sorted list with one cursor, first in
 * applyAtStart, then in apply before a step, and remembers the releases it owes for fingers and
 * keys it pressed. Plain device events go through applyInputEvent, which SessionInput shares.
 */
#include "app/timeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/cli.h"
#include "platform/core/json_document.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/services/key_names.h"
#include "platform/ui/ui.h"

namespace dc::cli {
namespace {

// ---- the event records -------------------------------------------------------
//
// Each action has its own record; the record reader refuses keys it does not
// list and values of the wrong type. Every field is required unless it is an
// Optional.

template <class T>
struct Optional {
  T value{};
  // Set by the codec when the key was read, so a field left out can be told from one given with
  // its default value, such as "for": 0.
  bool given = false;
};

// Lets FirstMissing skip optional fields by their type alone.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<Optional<T>> : std::true_type {};

// A value kept as JSON until the method it feeds says what it must be.
struct RawValue {
  Json json;
};

// Axis names come from the file, so they cannot be fields of a record; a codec of its own reads
// the object's keys as names.
struct AxisValues {
  std::vector<std::pair<std::string, float>> values;
};

struct CallEvent {
  double at = 0;
  std::string call;
  Optional<RawValue> arg;
  // Path of the object that carries the component. When it is left out or empty, run() asks the
  // engine for a component of the class instead.
  Optional<std::string> object;
  template <class V>
  void visitFields(V& v) {
    v("at", at);
    v("call", call);
    v("arg", arg);
    v("object", object);
  }
};

struct HoldEvent {
  double at = 0;
  std::string hold;
  double holdFor = 0;
  template <class V>
  void visitFields(V& v) {
    v("at", at);
    v("hold", hold);
    v("for", holdFor);
  }
};

struct KeyEvent {
  double at = 0;
  std::string key;
  // Zero is a real hold time, so "not given" cannot be read from the value; key() turns it into
  // -1.
  Optional<double> holdFor;     // without it the key is pressed and released
  Optional<std::string> state;  // "down" (and held) or "up"
  template <class V>
  void visitFields(V& v) {
    v("at", at);
    v("key", key);
    v("for", holdFor);
    v("state", state);
  }
};

struct TouchFields {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;  // pixels from the bottom-left corner
  template <class V>
  void visitFields(V& v) {
    v("id", id);
    v("phase", phase);
    v("x", x);
    v("y", y);
  }
};

struct MouseFields {
  float x = 0, y = 0;  // pixels from the bottom-left corner
  // The button and down fields are optional one by one here, but mouse() takes both or neither:
  // both make a button event, neither makes a move.
  Optional<int> button;
  Optional<bool> down;
  template <class V>
  void visitFields(V& v) {
    v("x", x);
    v("y", y);
    v("button", button);
    v("down", down);
  }
};

struct ScreenFields {
  // Upper bound for a side in both the screen and the window action. The lower bound of 1 refuses
  // an empty screen.
  static constexpr double kMaxSide = 16384;
  int width = 0, height = 0;
  template <class V>
  void visitFields(V& v) {
    v("width", width, Limits::range(1, kMaxSide));
    v("height", height, Limits::range(1, kMaxSide));
  }
};

struct DeviceFields {
  bool mouseMirrorsTouches = false;
  template <class V>
  void visitFields(V& v) {
    v("mouseMirrorsTouches", mouseMirrorsTouches);
  }
};

struct WindowFields {
  int width = 0, height = 0;
  bool mouseMirrorsTouches = false;
  template <class V>
  void visitFields(V& v) {
    v("width", width, Limits::range(1, ScreenFields::kMaxSide));
    v("height", height, Limits::range(1, ScreenFields::kMaxSide));
    v("mouseMirrorsTouches", mouseMirrorsTouches);
  }
};

// An action whose value is one field: {"at": seconds, "<Name>": value}.
template <class T, const char* Name>
struct Stamped {
  double at = 0;
  T value{};
  template <class V>
  void visitFields(V& v) {
    v("at", at);
    v(Name, value);
  }
};

// Named arrays because a string literal cannot be a template argument. Each one gives its Stamped
// type the JSON key, so these spellings have to match kActions.
inline constexpr char kTap[] = "tap", kTouch[] = "touch", kMouse[] = "mouse", kScreen[] = "screen",
                      kDevice[] = "device", kWindow[] = "window", kAxis[] = "axis", kTilt[] = "tilt";
using TapEvent = Stamped<std::string, kTap>;
using TouchEvent = Stamped<TouchFields, kTouch>;
using MouseEvent = Stamped<MouseFields, kMouse>;
using ScreenEvent = Stamped<ScreenFields, kScreen>;
using DeviceEvent = Stamped<DeviceFields, kDevice>;
using WindowEvent = Stamped<WindowFields, kWindow>;
using AxisEvent = Stamped<AxisValues, kAxis>;
using TiltEvent = Stamped<Vec3, kTilt>;

}  // namespace
}  // namespace dc::cli

namespace dc {

// These specialisations have to be seen before EventReader::decode first reads a record that uses
// them, and they must stand in namespace dc. That is why the unnamed namespace closes above and
// opens again below.
template <class T>
struct Codec<cli::Optional<T>> {
  static void read(cli::Optional<T>& o, const Json& j, FieldContext& ctx) {
    readValue(o.value, j, ctx);
    o.given = true;
  }
  static void write(const cli::Optional<T>& o, Json& out) {
    if (o.given)
      writeValue(o.value, out);
    else
      out = nullptr;
  }
};

template <>
struct Codec<cli::RawValue> {
  static void read(cli::RawValue& o, const Json& j, FieldContext&) { o.json = j; }
  static void write(const cli::RawValue& o, Json& out) { out = o.json; }
};

// Reads {"Name": value, ...}, one or more axes in one event. An empty object is refused, since the
// event would set nothing.
template <>
struct Codec<cli::AxisValues> {
  static void read(cli::AxisValues& o, const Json& j, FieldContext& ctx) {
    if (!j.is_object() || j.empty()) detail::fieldTypeError(j, "{\"Name\": value}");
    o.values.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      float value = 0;
      try {
        readValue(value, *it, ctx);
      } catch (const FieldError& e) {
        throw FieldError(quotedExcerpt(it.key()) + ": " + e.what());
      }
      o.values.emplace_back(it.key(), value);
    }
  }
  static void write(const cli::AxisValues& o, Json& out) {
    out = Json::object();
    for (const auto& [name, value] : o.values) out[name] = value;
  }
};

}  // namespace dc

namespace dc::cli {
namespace {

// findAction() looks these up as keys of the event. An action added here also needs a branch in
// EventReader::read(), whose last line takes whatever is left as a tilt, and a place in
// kActionList, which the messages print.
constexpr std::string_view kActions[] = {"call", "tap",  "hold",   "key",    "touch", "mouse",
                                         "axis", "tilt", "screen", "device", "window"};
constexpr std::string_view kActionList = "call, tap, hold, key, touch, mouse, axis, tilt, screen, device, window";
constexpr int kMouseButtons = 3;

// The first required field a record lists that `j` leaves out, searching
// nested records too: `where` is the path to the record that lacks it
// ("touch: "), `name` the field, or null when nothing is missing.
struct FirstMissing : FieldVisitorTag {
  const Json& j;
  std::string where;
  const char* name = nullptr;
  explicit FirstMissing(const Json& json) : j(json) {}
  template <class T>
  void operator()(const char* field, T& member) {
    // Once a name is found the remaining fields are passed over, so the one reported is the first
    // in visitFields order.
    if (name || IsOptional<T>::value) return;
    auto it = j.find(field);
    if (it == j.end()) {
      name = field;
      return;
    }
    // The member is used for its type and to reach its visitFields; its value plays no part.
    if constexpr (Record<T>) {
      FirstMissing inner(*it);
      member.visitFields(inner);
      if (inner.name) {
        where = std::string(field) + ": " + inner.where;
        name = inner.name;
      }
    }
  }
  // Fields with a range come in through this overload. The range does not matter here, only
  // whether the key is present.
  template <class T>
  void operator()(const char* field, T& member, const Limits&) {
    (*this)(field, member);
  }
};

// A text from the file, quoted and cut short for a message.

class EventReader {
 public:
  // Keeps a reference to the event, so the JSON document must outlive the reader; parseTimeline
  // makes one reader per element and drops it after read(). The text in `where` opens each
  // message, as in "input.json: event 3".
  EventReader(const Json& ev, std::string where) : ev_(ev), where_(std::move(where)) {}

  TimelineEvent read() {
    if (!ev_.is_object()) throw bad("expected an object, got " + jsonExcerpt(ev_));
    const std::string_view action = findAction();
    if (action == "call") return call(decode<CallEvent>());
    if (action == "tap") return tap(decode<TapEvent>());
    if (action == "hold") return hold(decode<HoldEvent>());
    if (action == "key") return key(decode<KeyEvent>());
    if (action == "touch") return touch(decode<TouchEvent>());
    if (action == "mouse") return mouse(decode<MouseEvent>());
    if (action == "axis") return axis(decode<AxisEvent>());
    if (action == "screen") return screen(decode<ScreenEvent>());
    if (action == "device") return device(decode<DeviceEvent>());
    if (action == "window") return window(decode<WindowEvent>());
    return tilt(decode<TiltEvent>());
  }

 private:
  UsageError bad(const std::string& why) const { return UsageError(where_ + ": " + why); }

  // Scans the whole list even after a match, so an event with both "tap" and "key" is refused and
  // not played as whichever comes first. With no action at all, a key other than "at" is named in
  // the message, as it is probably a misspelt action.
  std::string_view findAction() const {
    std::string_view action;
    for (std::string_view a : kActions) {
      if (!ev_.contains(a)) continue;
      if (!action.empty()) throw bad(fmt::format("more than one action (\"{}\" and \"{}\")", action, a));
      action = a;
    }
    if (!action.empty()) return action;
    for (auto it = ev_.begin(); it != ev_.end(); ++it)
      if (it.key() != "at")
        throw bad(
            fmt::format("unknown field {}; expected one of the actions {}", quotedExcerpt(it.key()), kActionList));
    throw bad(fmt::format("no action; expected one of {}", kActionList));
  }

  // The order of the checks matters: reading comes first, then missing fields, then the sign of
  // the time. The last message fetches "at" from the event, which is sure to be there only once
  // the missing-field check has passed.
  template <class R>
  R decode() const {
    R r;
    ValueOnlyContext ctx;
    try {
      readValue(r, ev_, ctx);
    } catch (const FieldError& e) {
      throw bad(e.what());
    }
    FirstMissing missing(ev_);
    r.visitFields(missing);
    if (missing.name) throw bad(fmt::format("{}expected \"{}\"{}", missing.where, missing.name, hint(missing.name)));
    if (r.at < 0) throw bad(fmt::format("expected \"at\"{}, got {}", hint("at"), jsonExcerpt(ev_.at("at"))));
    return r;
  }

  static std::string_view hint(std::string_view field) {
    if (field == "at") return ": simulated seconds (a number, 0 or more)";
    if (field == "for") return ": seconds (a number, 0 or more)";
    return "";
  }

  static TimelineEvent event(TimelineEvent::Kind kind, double at) {
    TimelineEvent e;
    e.kind = kind;
    e.at = at;
    return e;
  }

  // Resolves class and method while the file is being read, so a wrong name or argument stops the
  // command before play begins. Whether the object and component exist can only be told at the
  // event's time, so run() checks that.
  TimelineEvent call(const CallEvent& c) const {
    TimelineEvent e = event(TimelineEvent::Kind::Call, c.at);
    // The split is at the first dot: "Door.open" gives "Door" and "open", while "Door", ".open"
    // and "Door." are refused.
    const auto dot = c.call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == c.call.size())
      throw bad("\"call\" expects \"Class.method\", got " + quotedExcerpt(c.call));
    e.cls = c.call.substr(0, dot);
    e.method = c.call.substr(dot + 1);
    e.object = c.object.value;
    const ClassInfo* info = TypeRegistry::instance().find(e.cls);
    if (!info) throw bad("unknown class " + quotedExcerpt(e.cls));
    const MethodInfo* m = info->findMethod(e.method);
    if (!m) throw bad(e.cls + " has no callable method " + quotedExcerpt(e.method));
    const std::string callee = e.cls + "." + e.method;
    if (m->arg == ArgKind::None) {
      if (c.arg.given) throw bad(callee + " takes no argument");
      return e;
    }
    if (!c.arg.given) throw bad(fmt::format("{} takes {} (\"arg\")", callee, argKindName(m->arg)));
    try {
      readArg(e, m->arg, c.arg.value.json);
    } catch (const FieldError& err) {
      throw bad(fmt::format("{} takes {}: {}", callee, argKindName(m->arg), err.what()));
    }
    // The type fits by now; the method may still refuse the value itself, and a non-empty answer
    // is its reason.
    if (const std::string why = m->refuses(e.arg); !why.empty())
      throw bad(fmt::format("{} takes {}: {}", callee, argKindName(m->arg), why));
    return e;
  }

  // The argument through the codec of the method's parameter type.
  static void readArg(TimelineEvent& e, ArgKind kind, const Json& j) {
    ValueOnlyContext ctx;
    switch (kind) {
      case ArgKind::None:
        return;
      case ArgKind::Int: {
        int i = 0;
        readValue(i, wholeNumber(j), ctx);
        e.arg = i;
        return;
      }
      case ArgKind::Float: {
        float f = 0;
        readValue(f, j, ctx);
        e.arg = f;
        return;
      }
      case ArgKind::Bool: {
        bool b = false;
        readValue(b, j, ctx);
        e.arg = b;
        return;
      }
      case ArgKind::String: {
        std::string s;
        readValue(s, j, ctx);
        e.arg = std::move(s);
        return;
      }
      case ArgKind::Object:
        if (!j.is_string()) throw FieldError("expected an object path, got " + jsonExcerpt(j));
        // Only the path is kept, and e.arg stays as it was. The object is looked up when the call
        // runs, because it may not exist until then.
        e.argPath = j.get<std::string>();
        return;
    }
  }

  // 2.0 passes for the int 2; any other number is left to the int codec.
  static Json wholeNumber(const Json& j) {
    if (!j.is_number_float()) return j;
    const double d = j.get<double>();
    if (std::trunc(d) != d || std::fabs(d) > static_cast<double>(INT_MAX)) return j;
    return Json(static_cast<std::int64_t>(d));
  }

  TimelineEvent tap(const TapEvent& t) const {
    if (t.value.empty()) throw bad("\"tap\" expects an object path");
    TimelineEvent e = event(TimelineEvent::Kind::Tap, t.at);
    e.object = t.value;
    return e;
  }

  TimelineEvent hold(const HoldEvent& h) const {
    if (h.hold.empty()) throw bad("\"hold\" expects an object path");
    if (h.holdFor < 0) throw bad(fmt::format("\"hold\" needs \"for\"{}, got {}", hint("for"), h.holdFor));
    TimelineEvent e = event(TimelineEvent::Kind::Hold, h.at);
    e.object = h.hold;
    e.holdFor = h.holdFor;
    return e;
  }

  // Maps the forms of a key event to kinds: no "state" gives Key, "down" gives KeyDown and "up"
  // gives KeyUp. "for" belongs to the first form only, because a KeyDown lasts until its own KeyUp
  // event.
  TimelineEvent key(const KeyEvent& k) const {
    if (k.key.empty()) throw bad("\"key\" expects a key name like \"Escape\"");
    if (!keys::isKnown(k.key)) throw bad(unknownKey(k.key));
    if (k.holdFor.given && k.holdFor.value < 0)
      throw bad(fmt::format("\"key\" holds for a time of 0 or more, got {}", k.holdFor.value));
    if (k.state.given) {
      if (k.holdFor.given) throw bad("\"key\" takes \"for\" or \"state\", not both");
      if (k.state.value != "down" && k.state.value != "up")
        throw bad("state: expected \"down\" or \"up\", got " + quotedExcerpt(k.state.value));
    }
    const TimelineEvent::Kind kind = !k.state.given            ? TimelineEvent::Kind::Key
                                     : k.state.value == "down" ? TimelineEvent::Kind::KeyDown
                                                               : TimelineEvent::Kind::KeyUp;
    TimelineEvent e = event(kind, k.at);
    e.key = k.key;
    // A negative time means a plain press and release. "for": 0 stays 0 and counts as a hold,
    // which ends on a later frame.
    e.holdFor = k.holdFor.given ? k.holdFor.value : -1;
    return e;
  }

  // Names the key and, when it differs only in case from one, the key meant.
  static std::string unknownKey(std::string_view name) {
    const auto lower = [](std::string_view s) {
      std::string out(s);
      // tolower is undefined for negative values, which a plain char from non-ASCII text can have,
      // hence the cast.
      for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return out;
    };
    std::string why = "unknown key " + quotedExcerpt(name);
    for (std::string_view k : keys::kNames)
      if (lower(k) == lower(name)) why += fmt::format(" (did you mean \"{}\"?)", k);
    why += "; the keys are";
    for (std::size_t i = 0; i < keys::kNames.size(); ++i)
      why += fmt::format("{} \"{}\"", i ? "," : "", keys::kNames[i]);
    return why;
  }

  TimelineEvent touch(const TouchEvent& t) const {
    TimelineEvent e = event(TimelineEvent::Kind::Touch, t.at);
    e.touchId = t.value.id;
    e.phase = t.value.phase;
    e.point = Vec2(t.value.x, t.value.y);
    return e;
  }

  TimelineEvent mouse(const MouseEvent& m) const {
    const MouseFields& f = m.value;
    if (f.button.given != f.down.given) throw bad("mouse: \"button\" and \"down\" go together");
    if (f.button.given && (f.button.value < 0 || f.button.value >= kMouseButtons))
      throw bad(fmt::format("mouse: button: expected 0, 1 or 2, got {}", f.button.value));
    TimelineEvent e = event(TimelineEvent::Kind::Mouse, m.at);
    e.point = Vec2(f.x, f.y);
    // Button -1 marks a move; applyInputEvent and eventJson both test for a negative button.
    e.mouseButton = f.button.given ? f.button.value : -1;
    e.mouseDown = f.down.value;
    return e;
  }

  TimelineEvent screen(const ScreenEvent& s) const {
    TimelineEvent e = event(TimelineEvent::Kind::Screen, s.at);
    e.width = s.value.width;
    e.height = s.value.height;
    return e;
  }

  TimelineEvent device(const DeviceEvent& d) const {
    TimelineEvent e = event(TimelineEvent::Kind::Device, d.at);
    e.mirrorsTouches = d.value.mouseMirrorsTouches;
    return e;
  }

  TimelineEvent window(const WindowEvent& w) const {
    TimelineEvent e = event(TimelineEvent::Kind::Window, w.at);
    e.width = w.value.width;
    e.height = w.value.height;
    e.mirrorsTouches = w.value.mouseMirrorsTouches;
    return e;
  }

  TimelineEvent axis(AxisEvent a) const {
    TimelineEvent e = event(TimelineEvent::Kind::Axis, a.at);
    e.axes = std::move(a.value.values);
    return e;
  }

  TimelineEvent tilt(const TiltEvent& t) const {
    TimelineEvent e = event(TimelineEvent::Kind::Tilt, t.at);
    e.tilt = t.value;
    return e;
  }

  const Json& ev_;
  std::string where_;
};

// The active scene is searched first, so its object wins when the persistent scene has one at the
// same path. There may be no active scene, which the null check covers.
GameObject* findAny(Engine& engine, const std::string& path) {
  for (Scene* s : {engine.activeScene(), &engine.persistentScene()})
    if (s)
      if (GameObject* g = s->findPath(path)) return g;
  return nullptr;
}

}  // namespace

// Throws UsageError on the first bad event, so the caller gets the whole timeline or none of it.
// Messages count events from 0 in file order, as the sort comes after reading.
std::vector<TimelineEvent> parseTimeline(const std::string& text, const std::string& file) {
  Json j;
  try {
    j = parseJsonDocument(text);
  } catch (const JsonDocumentError& e) {
    throw UsageError(fmt::format("{}: {}", file, e.what()));
  }
  if (!j.is_array()) throw UsageError(file + ": expected a JSON array of events");
  std::vector<TimelineEvent> out;
  out.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    out.push_back(EventReader(j[i], fmt::format("{}: event {}", file, i)).read());
  // The player stops at the first event that is not yet due, so the list must be in time order.
  // The sort is stable because events with the same time have to run in the order written, such as
  // a touch's Began before its Ended.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  return out;
}

namespace {

// A call's argument as the file gives it.
void writeArg(const TimelineEvent& e, Json& j) {
  // An Object argument has to be recognised from the method's kind, since the event holds it as a
  // path in argPath and not in arg.
  const ClassInfo* info = TypeRegistry::instance().find(e.cls);
  const MethodInfo* m = info ? info->findMethod(e.method) : nullptr;
  if (m && m->arg == ArgKind::Object) {
    j["arg"] = e.argPath;
    return;
  }
  // Other alternatives write no "arg" at all. A method without an argument needs that, because
  // call() refuses one that is given.
  std::visit(
      [&j](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::string>)
          j["arg"] = v;
      },
      e.arg);
}

// The inverse of EventReader: the fields written for each kind are those its record requires, and
// optional ones appear only when they carry something. A plain key press leaves out "for", since
// key() would refuse the -1 that stands for it.
Json eventJson(const TimelineEvent& e) {
  using K = TimelineEvent::Kind;
  Json j = {{"at", e.at}};
  switch (e.kind) {
    case K::Call:
      j["call"] = e.cls + "." + e.method;
      writeArg(e, j);
      if (!e.object.empty()) j["object"] = e.object;
      break;
    case K::Tap:
      j["tap"] = e.object;
      break;
    case K::Hold:
      j["hold"] = e.object;
      j["for"] = e.holdFor;
      break;
    case K::Key:
      j["key"] = e.key;
      if (e.holdFor >= 0) j["for"] = e.holdFor;
      break;
    case K::KeyDown:
    case K::KeyUp:
      j["key"] = e.key;
      j["state"] = e.kind == K::KeyDown ? "down" : "up";
      break;
    case K::Touch:
      j["touch"] = {{"id", e.touchId}, {"phase", touchPhaseName(e.phase)}, {"x", e.point.x}, {"y", e.point.y}};
      break;
    case K::Mouse:
      j["mouse"] = {{"x", e.point.x}, {"y", e.point.y}};
      if (e.mouseButton >= 0) {
        j["mouse"]["button"] = e.mouseButton;
        j["mouse"]["down"] = e.mouseDown;
      }
      break;
    case K::Axis:
      j["axis"] = Json::object();
      for (const auto& [name, value] : e.axes) j["axis"][name] = value;
      break;
    case K::Tilt:
      j["tilt"] = {e.tilt.x, e.tilt.y, e.tilt.z};
      break;
    case K::Screen:
      j["screen"] = {{"width", e.width}, {"height", e.height}};
      break;
    case K::Device:
      j["device"] = {{"mouseMirrorsTouches", e.mirrorsTouches}};
      break;
    case K::Window:
      j["window"] = {{"width", e.width}, {"height", e.height}, {"mouseMirrorsTouches", e.mirrorsTouches}};
      break;
  }
  return j;
}

// Only window events at exactly 0 count. A screen or device event at 0 waits for the first step.
bool setsUpTheStart(const TimelineEvent& e) { return e.at == 0 && e.kind == TimelineEvent::Kind::Window; }

}  // namespace

// One event per line, in the order given, with no sorting. An empty list still gives a valid JSON
// array, which parseTimeline reads back as no events.
std::string timelineText(const std::vector<TimelineEvent>& events) {
  std::string text = "[";
  for (std::size_t i = 0; i < events.size(); ++i) {
    text += i ? ",\n  " : "\n  ";
    text += eventJson(events[i]).dump();
  }
  return text + "\n]\n";
}

// Passes on events that are complete in themselves. Those that need a later release or a lookup in
// the scene do nothing here, so they must go through TimelinePlayer::run.
void applyInputEvent(Engine& engine, const TimelineEvent& e) {
  auto& in = engine.input();
  switch (e.kind) {
    case TimelineEvent::Kind::KeyDown:
      in.queueKeyDown(e.key, /*hold=*/true);
      return;
    case TimelineEvent::Kind::KeyUp:
      in.queueKeyUp(e.key);
      return;
    case TimelineEvent::Kind::Touch:
      in.queueTouch(e.touchId, e.phase, e.point);
      return;
    case TimelineEvent::Kind::Mouse:
      if (e.mouseButton < 0)
        in.queueMouseMove(e.point);
      else
        in.queueMouse(e.mouseButton, e.mouseDown, e.point);
      return;
    case TimelineEvent::Kind::Axis:
      for (const auto& [name, value] : e.axes) in.setAxis(name, value);
      return;
    case TimelineEvent::Kind::Tilt:
      in.setAcceleration(e.tilt);
      return;
    case TimelineEvent::Kind::Screen:
      engine.setScreenSize(e.width, e.height);
      return;
    case TimelineEvent::Kind::Device:
      in.setMouseMirrorsTouches(e.mirrorsTouches);
      return;
    case TimelineEvent::Kind::Window:
      engine.setScreenSize(e.width, e.height);
      in.setMouseMirrorsTouches(e.mirrorsTouches);
      return;
    case TimelineEvent::Kind::Key:
      if (e.holdFor < 0) in.queueKeyDown(e.key);  // down this frame, up the next; a held one is the player's
      return;
    case TimelineEvent::Kind::Call:
    case TimelineEvent::Kind::Tap:
    case TimelineEvent::Kind::Hold:
      return;  // the player's
  }
}

// Stops at the first event that is not a window event at 0. A window event written after a tap at
// 0 is therefore left for apply(), on the first step.
void TimelinePlayer::applyAtStart(Engine& engine) {
  appliedFrom_ = next_;
  while (next_ < events_.size() && setsUpTheStart(events_[next_])) applyInputEvent(engine, events_[next_++]);
}

// Lifts what is due before running new events, so a key whose hold ends now goes up before an
// event on this same step presses it again. The cursor next_ only moves forward, so an event runs
// once, and one whose time was skipped runs on the next call.
void TimelinePlayer::apply(Engine& engine, double now) {
  auto& in = engine.input();
  appliedFrom_ = next_;
  for (auto it = releases_.begin(); it != releases_.end();) {
    // The small tolerance takes in a step time that rounding left just short of the due time. The
    // frame test keeps a press down for at least one frame even with a hold of 0: pressed on frame
    // 100, it can end on frame 101 at the earliest.
    if (it->at <= now + 1e-9 && engine.frameCount() >= it->notBeforeFrame) {
      in.queueTouch(it->finger, TouchPhase::Ended, it->point);
      // erase returns the next element, so the iterator advances only in the other branch.
      it = releases_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = keyReleases_.begin(); it != keyReleases_.end();) {
    if (it->at <= now + 1e-9 && engine.frameCount() >= it->notBeforeFrame) {
      in.queueKeyUp(it->key);
      it = keyReleases_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < events_.size() && events_[next_].at <= now + 1e-9) run(engine, events_[next_++], now);
}

// A missing object or component is logged and the event dropped; the timeline goes on with the
// next one.
void TimelinePlayer::run(Engine& engine, const TimelineEvent& e, double now) {
  auto& in = engine.input();
  switch (e.kind) {
    case TimelineEvent::Kind::Call: {
      // Used below without a null check: call() refused unknown classes when the file was read, so
      // a Call event has to come from there.
      const ClassInfo* info = TypeRegistry::instance().find(e.cls);
      Component* c = nullptr;
      if (!e.object.empty()) {
        GameObject* go = findAny(engine, e.object);
        c = go ? go->getComponent(*info) : nullptr;
        if (!c) {
          Log::write("timeline: call " + e.cls + "." + e.method + ": no " + e.cls + " on \"" + e.object + "\"");
          return;
        }
      } else {
        c = engine.findComponent(*info, true);
        if (!c) {
          Log::write("timeline: call " + e.cls + "." + e.method + ": no active " + e.cls);
          return;
        }
      }
      const MethodInfo* m = c->classInfo().findMethod(e.method);
      // A copy, because the event stays in the list as it was read. An Object argument is resolved
      // into the copy, from the path, at the moment of the call.
      Arg arg = e.arg;
      if (m->arg == ArgKind::Object) {
        GameObject* target = findAny(engine, e.argPath);
        if (!target) {
          Log::write("timeline: call " + e.cls + "." + e.method + ": no object \"" + e.argPath + "\"");
          return;
        }
        arg = Ref<GameObject>(target);
      }
      m->call(*c, arg);
      return;
    }
    case TimelineEvent::Kind::Tap:
    case TimelineEvent::Kind::Hold: {
      GameObject* go = findAny(engine, e.object);
      const char* verb = e.kind == TimelineEvent::Kind::Tap ? "tap" : "hold";
      if (!go || !go->activeInHierarchy()) {
        Log::write(std::string("timeline: ") + verb + " " + e.object + ": no such active object");
        return;
      }
      auto* rt = go->getComponent<RectTransform>();
      if (!rt) {
        Log::write(std::string("timeline: ") + verb + " " + e.object + ": not a UI element (no RectTransform)");
        return;
      }
      const auto corners = rt->worldCorners();
      // Corners 0 and 2 are taken as opposite ones, so their average is the middle: (100, 50) and
      // (300, 150) give (200, 100).
      const Vec2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
      // Each tap or hold gets a new id, so overlapping ones stay separate touches and a release
      // ends only its own.
      const int finger = nextFinger_++;
      in.queueTouch(finger, TouchPhase::Began, centre);
      // Counted from the step's time, not from e.at: a hold of 0.5 asked for at 1.01 but run at
      // 1.02 ends at 1.52. The point is kept too, so the finger lifts where it went down even if
      // the element has moved.
      releases_.push_back(Release{now + e.holdFor, finger, centre, engine.frameCount() + 1});
      return;
    }
    case TimelineEvent::Kind::Key:
      if (e.holdFor < 0) {
        in.queueKeyDown(e.key);  // down this frame, up the next
      } else {
        // With hold set the key does not come up by itself, so the entry queued next is what
        // releases it.
        in.queueKeyDown(e.key, /*hold=*/true);
        keyReleases_.push_back(KeyRelease{now + e.holdFor, e.key, engine.frameCount() + 1});
      }
      return;
    default:
      applyInputEvent(engine, e);
      return;
  }
}

}  // namespace dc::cli
