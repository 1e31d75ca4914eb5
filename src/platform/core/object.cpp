#include "platform/core/object.h"

namespace dc {

std::vector<ObjectTable::Slot>& ObjectTable::slots() noexcept {
  static std::vector<Slot> s(1);  // slot 0 stays empty
  return s;
}

std::vector<std::uint32_t>& ObjectTable::freeList() noexcept {
  static std::vector<std::uint32_t> f;
  return f;
}

ObjectHandle ObjectTable::add(Object* o) {
  auto& t = slots();
  auto& f = freeList();
  std::uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.size());
    t.push_back(Slot{});
    f.reserve(t.capacity());  // so that remove() never allocates
  }
  t[index].object = o;
  return ObjectHandle{index, t[index].generation};
}

void ObjectTable::remove(ObjectHandle h) noexcept {
  auto& t = slots();
  if (h.index == 0 || h.index >= t.size() || t[h.index].generation != h.generation) return;
  t[h.index].object = nullptr;
  ++t[h.index].generation;
  freeList().push_back(h.index);  // capacity reserved by growth of the slot table
}

std::size_t ObjectTable::liveCount() noexcept { return slots().size() - 1 - freeList().size(); }

}  // namespace dc
