#include "career/level_object.h"

#include <algorithm>

#include "platform/bodies/box_collider.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

// ---- the objective events

void ObjectiveEvent::raise(GameObject& marker) {
  ++raising_;
  // By index over the handlers there were when raising began: a handler may
  // subscribe (the list may grow and move) or unsubscribe (entries are
  // emptied, not removed, until the raise is over).
  const std::size_t n = handlers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Handler h = handlers_[i];
    if (Object* target = ObjectTable::lookup(h.target)) h.fn(*target, &marker);
  }
  --raising_;
  prune();
}

std::size_t ObjectiveEvent::size() const noexcept {
  return static_cast<std::size_t>(std::count_if(handlers_.begin(), handlers_.end(),
                                                [](const Handler& h) { return ObjectTable::lookup(h.target); }));
}

void ObjectiveEvent::clear() noexcept {
  for (Handler& h : handlers_) h.target = {};
  prune();
}

void ObjectiveEvent::removeLast(ObjectHandle target, const char* method) noexcept {
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
    if (it->target == target && it->method == method && ObjectTable::lookup(target)) {
      it->target = {};
      break;
    }
  prune();
}

// Drops removed handlers and those whose target is gone, so the list does not
// grow over scenes whose listeners never unsubscribed.
void ObjectiveEvent::prune() noexcept {
  if (raising_) return;
  std::erase_if(handlers_, [](const Handler& h) { return !ObjectTable::lookup(h.target); });
}

// ---- the base marker

void LevelObject::start() { Log::write("LevelObject Start() called"); }

void LevelObject::onTriggerEnter(Collider& other) {
  Log::write("LevelObject -->OnTriggerEnter() called Collided Object" + other.gameObject().name());
  if (!Objective_triggered.empty()) Objective_triggered.raise(gameObject());
}

void LevelObject::ObjectiveCompleted() {
  Log::write("LevelObject --> ObjectiveCompleted()");
  if (!Objective_Complete.empty()) Objective_Complete.raise(gameObject());
}

void LevelObject::retire() {
  if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
  GameObject* parts = gameObject().child(0);
  if (!parts) return;
  for (std::size_t i = 0; i < parts->childCount(); ++i) {
    Log::write("child name:" + parts->name());
    parts->child(i)->setActive(false);
  }
}

DC_REGISTER(LevelObject, c) {
  c.field("destroyOnAchievement", &LevelObject::destroyOnAchievement)
      .field("isLastObjective", &LevelObject::isLastObjective)
      .field("ObjectiveText", &LevelObject::ObjectiveText)
      .method("ObjectiveCompleted", &LevelObject::ObjectiveCompleted);
}

}  // namespace dc
