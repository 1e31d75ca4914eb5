#include "app/session_input.h"

#include <utility>
#include <vector>

#include "app/hud_keys.h"

namespace dc::cli {

namespace {

using Kind = TimelineEvent::Kind;

TimelineEvent eventOf(Kind kind) {
  TimelineEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

SessionInput::SessionInput(std::vector<TimelineEvent> timeline, bool record)
    : player_(std::move(timeline)), record_(record) {}

void SessionInput::hold(TimelineEvent e) { held_.push_back(std::move(e)); }

void SessionInput::queueTouch(int fingerId, TouchPhase phase, Vec2 position) {
  TimelineEvent e = eventOf(Kind::Touch);
  e.touchId = fingerId;
  e.phase = phase;
  e.point = position;
  hold(std::move(e));
}

void SessionInput::queueKeyDown(std::string key, bool hold) {
  TimelineEvent e = eventOf(hold ? Kind::KeyDown : Kind::Key);
  e.key = std::move(key);
  e.holdFor = -1;
  this->hold(std::move(e));
}

void SessionInput::queueKeyUp(std::string key) {
  TimelineEvent e = eventOf(Kind::KeyUp);
  e.key = std::move(key);
  hold(std::move(e));
}

void SessionInput::setAxis(std::string name, float value) {
  TimelineEvent e = eventOf(Kind::Axis);
  e.axes.emplace_back(std::move(name), value);
  hold(std::move(e));
}

void SessionInput::setAcceleration(Vec3 a) {
  TimelineEvent e = eventOf(Kind::Tilt);
  e.tilt = a;
  hold(std::move(e));
}

void SessionInput::queueMouse(int button, bool down, Vec2 position) {
  TimelineEvent e = eventOf(Kind::Mouse);
  e.mouseButton = button;
  e.mouseDown = down;
  e.point = position;
  hold(std::move(e));
}

void SessionInput::queueMouseMove(Vec2 position) {
  TimelineEvent e = eventOf(Kind::Mouse);
  e.point = position;
  hold(std::move(e));
}

void SessionInput::setMouseMirrorsTouches(bool on) {
  TimelineEvent e = eventOf(Kind::Device);
  e.mirrorsTouches = on;
  hold(std::move(e));
}

void SessionInput::setScreenSize(int width, int height) {
  TimelineEvent e = eventOf(Kind::Screen);
  e.width = width;
  e.height = height;
  hold(std::move(e));
}

void SessionInput::note(const TimelineEvent& e, double now) {
  if (!record_) return;
  recorded_.push_back(e);
  // The step it ran on: a tap's release and a held key's come `for` seconds
  // after the step, not after the time the file asked for.
  recorded_.back().at = now;
}

void SessionInput::start(Engine& engine) {
  player_.applyAtStart(engine);
  for (const TimelineEvent& e : player_.applied()) note(e, 0);
  // One event for the window the session starts in, so that a replay sets
  // it up before its scene too, and a change on the first step stays a
  // change on the first step.
  const auto setsUp = [](const TimelineEvent& e) { return e.kind == Kind::Screen || e.kind == Kind::Device; };
  for (const TimelineEvent& e : held_)
    if (setsUp(e)) applyInputEvent(engine, e);
  std::erase_if(held_, setsUp);
  TimelineEvent window = eventOf(Kind::Window);
  window.width = engine.screenWidth();
  window.height = engine.screenHeight();
  window.mirrorsTouches = engine.input().mouseMirrorsTouches();
  note(window, 0);
}

void SessionInput::beforeStep(Engine& engine, HudKeys* keys, float dt) {
  const double now = engine.realtime();
  player_.apply(engine, now);
  for (const TimelineEvent& e : player_.applied()) note(e, now);
  if (keys) keys->apply(engine, *this, dt);
  flush(engine, now);
}

void SessionInput::flush(Engine& engine, double now) {
  for (const TimelineEvent& e : held_) {
    applyInputEvent(engine, e);
    note(e, now);
  }
  held_.clear();
}

}  // namespace dc::cli
