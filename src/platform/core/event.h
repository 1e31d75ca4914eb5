#pragma once
// Events whose handlers belong to objects. A handler whose owner has been
// destroyed is dropped, never called; handlers with no owner always run.
// Handlers may subscribe or unsubscribe while the event is being raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace dc {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  ~Event() { *alive_ = false; }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  SubscriptionId subscribe(const Object* owner, Handler fn) {
    SubscriptionId id = ++nextId_;
    // Handlers added while raising wait for the next raise (and must not
    // move the entries being called).
    (raising_ ? added_ : entries_)
        .push_back(Entry{id, owner ? owner->handle() : ObjectHandle{}, owner != nullptr, std::move(fn)});
    return id;
  }
  void unsubscribe(SubscriptionId id) {
    for (auto* v : {&entries_, &added_})
      for (auto& e : *v)
        if (e.id == id) e.dead = true;
    compact();
  }
  void unsubscribeAll(const Object* owner) {
    if (!owner) return;
    for (auto* v : {&entries_, &added_})
      for (auto& e : *v)
        if (e.owned && e.owner == owner->handle()) e.dead = true;
    compact();
  }
  void clear() {
    for (auto* v : {&entries_, &added_})
      for (auto& e : *v) e.dead = true;
    compact();
  }

  // A handler may destroy the object that holds this event: raising stops
  // there, safely.
  void invoke(Args... args) {
    const std::shared_ptr<bool> alive = alive_;
    ++raising_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entry& e = entries_[i];
      if (e.dead) continue;
      if (e.owned && !ObjectTable::lookup(e.owner)) {
        e.dead = true;
        continue;
      }
      e.fn(args...);
      if (!*alive) return;
    }
    --raising_;
    compact();
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const auto* v : {&entries_, &added_})
      for (const auto& e : *v)
        if (!e.dead && (!e.owned || ObjectTable::lookup(e.owner))) ++n;
    return n;
  }

 private:
  struct Entry {
    SubscriptionId id;
    ObjectHandle owner;
    bool owned;
    Handler fn;
    bool dead = false;
  };
  void compact() {
    if (raising_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    if (!added_.empty()) {
      for (auto& e : added_)
        if (!e.dead) entries_.push_back(std::move(e));
      added_.clear();
    }
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  SubscriptionId nextId_ = 0;
  int raising_ = 0;
};

}  // namespace dc
