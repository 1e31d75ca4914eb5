/*
 * Turns queued touch, key and mouse events into a snapshot that holds until the next beginFrame.
 * Within each queue, events apply in arrival order. Held keys and buttons carry over between
 * frames, while down and up marks last one frame. Axes bypass the queues and read back as soon as
 * they are set.
 */
#include "platform/services/input.h"

#include <algorithm>

namespace dc {

const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  return "?";
}

void InputState::queueTouch(int fingerId, TouchPhase phase, Vec2 position) {
  touchQueue_.push_back({fingerId, phase, position});
}
void InputState::queueKeyDown(std::string key, bool hold) { keyQueue_.push_back({std::move(key), true, hold}); }
void InputState::queueKeyUp(std::string key) { keyQueue_.push_back({std::move(key), false, false}); }
void InputState::queueMouse(int button, bool down, Vec2 position) { mouseQueue_.push_back({button, down, position}); }
// Button -1 fails the range check in beginFrame, so only the position is taken.
void InputState::queueMouseMove(Vec2 position) { mouseQueue_.push_back({-1, false, position}); }

void InputState::beginFrame() {
  // Touches that ended last frame go; the others rest until moved.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // Deltas must be zeroed before the queue runs because moves add up: from x = 10, moves to 14 and
  // 20 in one frame give 4 + 6 = 10.
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  for (const auto& q : touchQueue_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == q.id; });
    // A finger id appears at most once, so Began replaces a touch still listed under that id. An
    // unknown id starts a touch whatever its phase. New touches go to the end and erasing shifts
    // the rest, so track a finger by fingerId, not by index.
    if (q.phase == TouchPhase::Began || it == touches_.end()) {
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back(Touch{q.id, q.pos, Vec2(0), q.phase == TouchPhase::Stationary ? TouchPhase::Began : q.phase});
    } else {
      it->deltaPosition += q.pos - it->position;
      it->position = q.pos;
      it->phase = q.phase;
    }
  }
  touchQueue_.clear();

  down_.clear();
  up_.clear();
  // Runs before the new keys, so a key pressed again in its release frame ends up held, with both
  // its up and down marks set.
  for (auto& k : autoRelease_) {
    std::erase(held_, k);
    up_.push_back(std::move(k));
  }
  autoRelease_.clear();
  for (auto& q : keyQueue_) {
    if (q.down) {
      // Repeated downs mark the key down again but keep one entry in held_.
      if (std::find(held_.begin(), held_.end(), q.key) == held_.end()) held_.push_back(q.key);
      down_.push_back(q.key);
      if (!q.hold) autoRelease_.push_back(q.key);
    } else {
      std::erase(held_, q.key);
      up_.push_back(q.key);
    }
  }
  keyQueue_.clear();

  // A press and release queued for the same frame set both marks and leave the button not held.
  for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = false;
  for (const auto& m : mouseQueue_) {
    mousePos_ = m.pos;
    if (m.button < 0 || m.button > 2) continue;
    if (m.down) {
      mouseDown_[m.button] = true;
      mouseHeld_[m.button] = true;
    } else {
      mouseUp_[m.button] = true;
      mouseHeld_[m.button] = false;
    }
  }
  mouseQueue_.clear();
}

bool InputState::getKey(std::string_view key) const {
  return std::find(held_.begin(), held_.end(), key) != held_.end();
}
bool InputState::getKeyDown(std::string_view key) const {
  return std::find(down_.begin(), down_.end(), key) != down_.end();
}
bool InputState::getKeyUp(std::string_view key) const { return std::find(up_.begin(), up_.end(), key) != up_.end(); }
float InputState::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace dc
