#pragma once
// Events whose handlers belong to objects. A handler whose owner has been
// destroyed is dropped, never called; handlers with no owner always run.
// Handlers may subscribe or unsubscribe while the event is being raised.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace dc {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId subscribe(const Object* owner, Handler fn) {
    SubscriptionId id = ++nextId_;
    entries_.push_back(Entry{id, owner ? owner->handle() : ObjectHandle{}, owner != nullptr, std::move(fn)});
    return id;
  }
  void unsubscribe(SubscriptionId id) {
    for (auto& e : entries_)
      if (e.id == id) e.dead = true;
    compact();
  }
  void unsubscribeAll(const Object* owner) {
    if (!owner) return;
    for (auto& e : entries_)
      if (e.owned && e.owner == owner->handle()) e.dead = true;
    compact();
  }
  void clear() {
    for (auto& e : entries_) e.dead = true;
    compact();
  }

  void invoke(Args... args) {
    ++raising_;
    // Handlers added while raising wait for the next raise.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (entries_[i].dead) continue;
      if (entries_[i].owned && !ObjectTable::lookup(entries_[i].owner)) {
        entries_[i].dead = true;
        continue;
      }
      Handler fn = entries_[i].fn;  // the entry may move if a handler subscribes
      fn(args...);
    }
    --raising_;
    compact();
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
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
  }

  std::vector<Entry> entries_;
  SubscriptionId nextId_ = 0;
  int raising_ = 0;
};

}  // namespace dc
